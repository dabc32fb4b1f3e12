// Volume of a closed mesh, and small helpers on scene objects.
#pragma once

#include "platform/math.h"
#include "platform/mesh.h"

namespace engine {
class Transform;
}

namespace cutting {

struct ObjectUtils {
    // Enclosed volume in the mesh's local units cubed (no object scale): the
    // absolute sum of the signed tetrahedra over every triangle of every
    // submesh. Meaningful only for a closed, consistently wound mesh; either
    // winding direction gives the same value.
    static float GetVolumeOfMesh(const engine::Mesh& mesh);
    // Signed volume of the tetrahedron (origin, p1, p2, p3).
    static float SignedVolumeOfTriangle(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3);
    // Destroys the object of every child of `obj` (at the end of the frame).
    static void Clear(engine::Transform& obj);
};

// The same two functions as mesh extension operations.
namespace MeshExtensions {
inline float GetVolumeOfMesh(const engine::Mesh& mesh) { return ObjectUtils::GetVolumeOfMesh(mesh); }
inline float SignedVolumeOfTriangle(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3) {
    return ObjectUtils::SignedVolumeOfTriangle(p1, p2, p3);
}
}  // namespace MeshExtensions

}  // namespace cutting
