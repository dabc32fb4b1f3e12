/*
 * Checks how a mesh keeps its derived data in step with its vertices and triangles. Most tests
 * start from a shared four-vertex quad, change it, and read back bounds, indices, normals or the
 * version. The version must grow on each accepted change and stay put when bad triangles are
 * refused. Refusals are seen through the log, which is shared, so it is cleared before each
 * refused call.
 */
#include "platform/mesh.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/log.h"

namespace engine {
namespace {

// Two triangles in submesh 0 that share the diagonal from vertex 0 to vertex 2, wound
// counter-clockwise when seen from +z.
std::shared_ptr<Mesh> Quad() {
    auto m = std::make_shared<Mesh>("Quad");
    m->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    return m;
}

TEST(Mesh, BoundsFollowTheVertices) {
    Mesh m;
    EXPECT_EQ(m.bounds(), Bounds{});
    m.SetVertices({{-1, 2, 0}, {3, -2, 1}});
    EXPECT_EQ(m.bounds().min(), (Vector3{-1, -2, 0}));
    EXPECT_EQ(m.bounds().max(), (Vector3{3, 2, 1}));
    // The box is computed afresh from the new vertices, not grown from the old one, so a single
    // vertex gives zero size.
    m.SetVertices({{5, 5, 5}});
    EXPECT_EQ(m.bounds().center, (Vector3{5, 5, 5}));
    EXPECT_EQ(m.bounds().size(), Vector3::zero());
    m.Clear();
    EXPECT_EQ(m.bounds(), Bounds{});
}

TEST(Mesh, EveryChangeBumpsTheVersion) {
    auto m = Quad();
    std::uint64_t v = m->version();
    // The changes run in order on one mesh: the submesh count must be 2 before triangles can go
    // into submesh 1. Setting the same vertices again still counts as a change.
    const std::function<void()> changes[] = {
        [&] { m->SetVertices(m->vertices()); },
        [&] { m->SetNormals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}); },
        [&] { m->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}}); },
        [&] { m->SetSubMeshCount(2); },
        [&] { m->SetTriangles({0, 1, 2}, 1); },
        [&] { m->RecalculateNormals(); },
        [&] { m->RecalculateBounds(); },
        [&] { m->Clear(); },
    };
    for (const auto& change : changes) {
        change();
        EXPECT_GT(m->version(), v);
        v = m->version();
    }
}

TEST(Mesh, SubmeshesKeepTheirOwnTriangles) {
    auto m = Quad();
    EXPECT_EQ(m->subMeshCount(), 1);
    m->SetSubMeshCount(2);
    EXPECT_TRUE(m->GetTriangles(1).empty());
    m->SetTriangles({2, 3, 0}, 1);
    // Submeshes are joined in index order, 6 indices and then 3, which makes the 9 below.
    EXPECT_EQ(m->GetAllTriangles(), (std::vector<int>{0, 1, 2, 0, 2, 3, 2, 3, 0}));
    EXPECT_EQ(m->indexCount(), 9u);
    m->SetSubMeshCount(1);
    EXPECT_EQ(m->GetAllTriangles().size(), 6u);
    // Reading a submesh that does not exist gives an empty list, unlike writing to one, which logs
    // an error.
    EXPECT_TRUE(m->GetTriangles(5).empty());
}

TEST(Mesh, BadTrianglesAreRefusedAndLogged) {
    struct Case {
        std::vector<int> indices;
        int submesh;
        const char* logged;
    };
    // The quad has vertices 0 to 3 and one submesh, so each row breaks one rule.
    const Case cases[] = {
        {{0, 1, 7}, 0, "outside"},
        {{0, 1, -1}, 0, "outside"},
        {{0, 1}, 0, "multiple of 3"},
        {{0, 1, 2}, 3, "out of range"},
        {{0, 1, 2}, -1, "out of range"},
    };
    for (const Case& c : cases) {
        auto m = Quad();
        const auto before = m->GetAllTriangles();
        const auto version = m->version();
        Logger::ClearRecords();
        m->SetTriangles(c.indices, c.submesh);
        EXPECT_EQ(m->GetAllTriangles(), before);
        EXPECT_EQ(m->version(), version);
        EXPECT_TRUE(Logger::Contains(LogLevel::Error, c.logged)) << c.logged;
    }
    auto m = Quad();
    Logger::ClearRecords();
    m->SetSubMeshCount(0);
    EXPECT_EQ(m->subMeshCount(), 1);
    EXPECT_TRUE(Logger::Contains(LogLevel::Error, "submesh count"));
}

TEST(Mesh, RecalculatedNormalsFaceTheWindingSide) {
    auto m = Quad();
    m->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {9, 9, 9}});  // last vertex unused
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    m->RecalculateNormals();
    ASSERT_EQ(m->normals().size(), 5u);
    // The edges (1, 0, 0) and (1, 1, 0) have the cross product (0, 0, 1), so the normals point to
    // +z. The unused vertex gets zero, not NaN from normalising a zero sum.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m->normals()[i], (Vector3{0, 0, 1}));
    EXPECT_EQ(m->normals()[4], Vector3::zero());
}

}  // namespace
}  // namespace engine
