/*
 * Builds the mesh once, in Awake, from the outline held by the object's polygon collider. The
 * collider's first path is shrunk and written back, and the same points then feed the vertices,
 * the texture coordinates and the triangulator. Without a collider it logs a warning and leaves
 * the object unchanged.
 */
#include "cutting/collider_to_mesh.h"

#include <memory>
#include <vector>

#include "cutting/triangulator.h"
#include "platform/mesh_renderer.h"
#include "platform/polygon_collider2d.h"

namespace cutting {

void ColliderToMesh::Awake() {
    auto* outline = GetComponent<engine::PolygonCollider2D>();
    if (!outline) {
        engine::LogWarning("ColliderToMesh: \"" + gameObject().name + "\" has no polygon outline");
        return;
    }
    std::vector<engine::Vector2> points = outline->points();
    // The shrunk path replaces the collider's own, so a second run on it would shrink it again, to
    // 0.64.
    for (engine::Vector2& p : points) p = p * OutlineScale;
    outline->SetPath(0, points);
    // One path is expected; further paths have no vertices of their own here.
    if (outline->pathCount() > 1)
        engine::LogWarning("ColliderToMesh: \"" + gameObject().name + "\" uses only the first of its outline paths");

    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uv;
    vertices.reserve(points.size());
    uv.reserve(points.size());
    for (engine::Vector2 p : points) {
        vertices.push_back({p.x, p.y, MeshDepth});
        uv.push_back(p);
    }
    auto mesh = std::make_shared<engine::Mesh>(gameObject().name);
    mesh->SetVertices(std::move(vertices));
    // The triangle indices refer to positions in `points`, so the vertices must keep its order and
    // count, one per point.
    mesh->SetTriangles(Triangulator(points).Triangulate());
    mesh->SetUVs(std::move(uv));

    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = &gameObject().AddComponent<engine::MeshFilter>();
    filter->mesh = std::move(mesh);
}

}  // namespace cutting
