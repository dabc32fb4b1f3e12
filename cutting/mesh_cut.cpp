#include "cutting/mesh_cut.h"

#include "cutting/mesh_slicer.h"
#include "platform/mesh_renderer.h"
#include "platform/physics.h"

namespace cutting {

using engine::Vector3;

namespace {

// The slicer's working and output buffers, kept for the whole process.
MeshSlicer& Slicer() {
    static MeshSlicer slicer;
    return slicer;
}

}  // namespace

MeshCut::Hooks& MeshCut::hooks() {
    static Hooks h;
    return h;
}

void MeshCut::CreateStoneCutPart(std::shared_ptr<engine::Mesh> mesh, std::vector<engine::MaterialPtr> materials,
                                 Vector3 position, Vector3 normal) {
    if (hooks().createStoneCutPart) hooks().createStoneCutPart(std::move(mesh), std::move(materials), position, normal);
}

engine::GameObject* MeshCut::Cut(engine::GameObject& victim, Vector3 anchorPoint, Vector3 normalDirection,
                                 bool createCutPart, bool isReference) {
    auto* renderer = victim.GetComponent<engine::MeshRenderer>();
    auto* filter = victim.GetComponent<engine::MeshFilter>();
    if (!renderer || !filter || !filter->mesh) return nullptr;
    const std::vector<engine::MaterialPtr> materials = renderer->sharedMaterials;

    // The plane in the victim's local space; the normal is turned, not scaled.
    const engine::Transform& t = victim.transform();
    const engine::Plane blade(t.InverseTransformDirection(normalDirection).Normalized(),
                              t.InverseTransformPoint(anchorPoint));

    // The victim's own mesh: a mesh still shared with others (a template's,
    // say) is copied first, so that the cut changes this object only. The
    // object's own mesh colliders do not count: they follow its mesh anyway.
    long holders = filter->mesh.use_count() - 1;
    for (const auto* collider : victim.GetComponents<engine::MeshCollider>())
        if (collider->sharedMesh == filter->mesh) --holders;
    if (holders > 0) filter->mesh = std::make_shared<engine::Mesh>(*filter->mesh);
    engine::Mesh& mesh = *filter->mesh;
    if (mesh.subMeshCount() != 2) mesh.SetSubMeshCount(2);

    MeshSlicer& slicer = Slicer();
    const MeshSlicer::Status status = slicer.Slice(MeshView::Of(mesh), blade);
    if (status == MeshSlicer::Status::InvalidMesh) return nullptr;
    if (!slicer.capError().empty() && hooks().capFailed) hooks().capFailed();
    if (!isReference && status == MeshSlicer::Status::Missed) return nullptr;

    // The larger piece stays; with equal sizes the right one. It is written
    // over the object's mesh in place; the other becomes a mesh of its own.
    const float leftSize = slicer.left().ComputeBounds().size().Magnitude();
    const float rightSize = slicer.right().ComputeBounds().size().Magnitude();
    const bool keepLeft = leftSize > rightSize;
    const MeshPiece& kept = keepLeft ? slicer.left() : slicer.right();
    const MeshPiece& other = keepLeft ? slicer.right() : slicer.left();
    const bool pieceHasTriangles = other.triangleCount() > 0;
    const char* otherName = keepLeft ? kRightMeshName : kLeftMeshName;

    if (createCutPart && pieceHasTriangles)
        CreateStoneCutPart(other.ToMesh(otherName), materials, t.position(), normalDirection);
    if (isReference && pieceHasTriangles) return nullptr;

    kept.WriteTo(mesh, keepLeft ? kLeftMeshName : kRightMeshName);
    renderer->sharedMaterials = materials;
    return &victim;
}

}  // namespace cutting
