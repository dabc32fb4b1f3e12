/*
 * Measures meshes and empties scene transforms. GetVolumeOfMesh() feeds each index triple to
 * SignedVolumeOfTriangle(), whose sign depends on winding, so the parts of the tetrahedra outside
 * a closed surface cancel in the sum.
 */
#include "cutting/object_utils.h"

#include <cmath>

#include "platform/engine.h"

namespace cutting {

using engine::Vector3;

// The points (1,0,0), (0,1,0), (0,0,1) give 1/6; swapping two of them gives -1/6.
float ObjectUtils::SignedVolumeOfTriangle(Vector3 p1, Vector3 p2, Vector3 p3) {
    // p1 . (p2 x p3) / 6, written out term by term.
    return (p1.x * p2.y * p3.z + p1.y * p2.z * p3.x + p1.z * p2.x * p3.y - p1.z * p2.y * p3.x -
            p1.x * p2.z * p3.y - p1.y * p2.x * p3.z) *
           0.16666667f;
}

float ObjectUtils::GetVolumeOfMesh(const engine::Mesh& mesh) {
    const auto& vertices = mesh.vertices();
    float volume = 0.0f;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.GetTriangles(s);
        // An incomplete triple at the end of the list is ignored.
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
            volume += SignedVolumeOfTriangle(vertices[static_cast<std::size_t>(tris[i])],
                                             vertices[static_cast<std::size_t>(tris[i + 1])],
                                             vertices[static_cast<std::size_t>(tris[i + 2])]);
        }
    }
    // Inward winding makes the whole sum negative.
    return std::fabs(volume);
}

void ObjectUtils::Clear(engine::Transform& obj) {
    for (int i = 0; i < obj.childCount(); ++i) {
        engine::GameObject& child = obj.GetChild(i).gameObject();
        child.engine().Destroy(child);
    }
}

}  // namespace cutting
