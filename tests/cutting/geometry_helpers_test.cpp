// The flat mesh built from a polygon outline, and the falling stone piece.
#include <gtest/gtest.h>

#include <memory>

#include "cutting/collider_to_mesh.h"
#include "cutting/rock_part_gravity.h"
#include "cutting/testing/stone_mesh.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/physics.h"
#include "platform/polygon_collider2d.h"

namespace {

using namespace engine;

// Each outline coordinate comes out at 0.8 of its input, so the corner (1, 1) becomes (0.8, 0.8),
// and the mesh places it at z = -0.2. The texture coordinates are the shrunk x and y themselves.
TEST(ColliderToMeshTest, SquareOutlineBecomesAShrunkFlatMesh) {
    Engine e;
    GameObject& o = e.CreateObject("Plate");
    {
        // Both components are added inside the scope, and the inner block closes it before the
        // mesh is read.
        auto scope = e.BeginBuild();
        o.AddComponent<PolygonCollider2D>(std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        o.AddComponent<cutting::ColliderToMesh>();
    }
    auto* filter = o.GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_TRUE(filter->mesh);
    const Mesh& mesh = *filter->mesh;
    EXPECT_EQ(mesh.vertices(), (std::vector<Vector3>{{0, 0, -0.2f}, {0.8f, 0, -0.2f}, {0.8f, 0.8f, -0.2f}, {0, 0.8f, -0.2f}}));
    EXPECT_EQ(mesh.uv(), (std::vector<Vector2>{{0, 0}, {0.8f, 0}, {0.8f, 0.8f}, {0, 0.8f}}));
    // A four-cornered outline splits into two triangles, hence six indices.
    EXPECT_EQ(mesh.GetTriangles().size(), 6u);
    // The outline itself is kept shrunk.
    EXPECT_EQ(o.GetComponent<PolygonCollider2D>()->points(), (std::vector<Vector2>{{0, 0}, {0.8f, 0}, {0.8f, 0.8f}, {0, 0.8f}}));
}

TEST(ColliderToMeshTest, WithoutAnOutlineNothingIsBuilt) {
    Engine e;
    GameObject& o = e.CreateObject("Plate");
    o.AddComponent<cutting::ColliderToMesh>();
    EXPECT_EQ(o.GetComponent<MeshFilter>(), nullptr);
    EXPECT_TRUE(Logger::Contains(LogLevel::Warning, "ColliderToMesh"));
}

TEST(RockPartGravityTest, PieceTurnsGetsAConvexColliderAndAHeavyBodyAndFalls) {
    Engine e;
    cutting::testing::StoneOptions options;
    options.gridSize = 4;
    auto mesh = cutting::testing::MakeStone(options);
    GameObject& piece = e.CreateObject("CutPart");
    piece.transform().localPosition = {0, 5, 0};
    piece.AddComponent<MeshFilter>(mesh);
    piece.AddComponent<cutting::RockPartGravity>();

    const Vector3 euler = piece.transform().localEulerAngles();
    EXPECT_NEAR(euler.x, 0, 1e-3f);
    EXPECT_NEAR(euler.y, 180, 1e-3f);
    EXPECT_NEAR(euler.z, 0, 1e-3f);
    auto* collider = piece.GetComponent<MeshCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->convex);
    // Compares the mesh handles, so an equal copy of the mesh would not pass.
    EXPECT_EQ(collider->sharedMesh, mesh);
    auto* body = piece.GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass, 70.0f);

    // Fifty steps of 0.02 make one second. Under ordinary gravity of 9.81 a free fall covers about
    // 4.9 in that time, taking the piece from y = 5 to near 0, so the bound of 1 leaves slack for
    // the integration method.
    for (int i = 0; i < 50; ++i) e.Step(0.02f);
    EXPECT_LT(piece.transform().position().y, 1.0f);
}

}  // namespace
