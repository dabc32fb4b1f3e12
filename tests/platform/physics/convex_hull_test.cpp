// The convex collider's points: each mesh position once, moved in by the
// margin along the planes of its triangles, whatever the triangles' winding;
// and a builder used again and again gives what a fresh one gives.
#include "platform/physics/convex_hull.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace physics_test {
namespace {

using engine::Vector3;
using engine::physics_detail::HullBuilder;

// A flat box (every triangle corner its own vertex) of half sizes `h`, each
// face an n x n grid of cells; with `flip` every triangle is wound the other
// way.
struct FlatMesh {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
};
FlatMesh Box(Vector3 h, bool flip, int n = 1) {
    FlatMesh m;
    // Face: a point on it from (u, v) in -1..1.
    auto face = [&](int f, float u, float v) {
        const float s = f % 2 ? 1.0f : -1.0f;
        switch (f / 2) {
        case 0: return Vector3{s * h.x, u * h.y, v * h.z};
        case 1: return Vector3{u * h.x, s * h.y, v * h.z};
        default: return Vector3{u * h.x, v * h.y, s * h.z};
        }
    };
    for (int f = 0; f < 6; ++f)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                auto at = [&](int di, int dj) {
                    return face(f, -1 + 2.0f * static_cast<float>(i + di) / static_cast<float>(n),
                                -1 + 2.0f * static_cast<float>(j + dj) / static_cast<float>(n));
                };
                const Vector3 quad[2][3] = {{at(0, 0), at(1, 0), at(1, 1)}, {at(0, 0), at(1, 1), at(0, 1)}};
                for (const auto& tri : quad) {
                    const int order[3] = {0, flip ? 2 : 1, flip ? 1 : 2};
                    for (int k : order) {
                        m.indices.push_back(static_cast<int>(m.vertices.size()));
                        m.vertices.push_back(tri[k]);
                    }
                }
            }
    return m;
}

struct BoxCase {
    const char* name;
    Vector3 half;
    bool flip;
    int grid;
    float expectedInset;  // how far every face moves in (margin 0.01)
};

TEST(ConvexHullPoints, BoxCornersMoveInByTheMarginOrAQuarterOfTheThinnestSide) {
    const BoxCase cases[] = {
        {"cube", {0.5f, 0.5f, 0.5f}, false, 1, 0.01f},
        {"cube wound the other way", {0.5f, 0.5f, 0.5f}, true, 1, 0.01f},
        {"cube of 3 x 3 cells a face", {0.5f, 0.5f, 0.5f}, false, 3, 0.01f},
        {"long box", {2.0f, 0.3f, 0.4f}, false, 1, 0.01f},
        {"thin slab", {1.0f, 0.02f, 1.0f}, false, 1, 0.005f},
    };
    HullBuilder builder;
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FlatMesh m = Box(c.half, c.flip, c.grid);
        ASSERT_TRUE(builder.Build(m.vertices, m.indices, 0.01f));
        const std::size_t expected = static_cast<std::size_t>(6 * c.grid * c.grid + 2);
        ASSERT_EQ(builder.corners().size(), expected) << "repeats dropped";
        ASSERT_EQ(builder.shrunk().size(), expected);
        for (std::size_t i = 0; i < expected; ++i) {
            const Vector3 p = builder.corners()[i], q = builder.shrunk()[i];
            for (int axis = 0; axis < 3; ++axis) {
                // A point on a face (or edge) moves in along that face's
                // axis only; elsewhere it stays.
                const bool onFace = std::fabs(std::fabs(p[axis]) - c.half[axis]) < 1e-6f;
                const float expect = onFace ? c.half[axis] - c.expectedInset : std::fabs(p[axis]);
                EXPECT_NEAR(std::fabs(q[axis]), expect, 2e-5f) << "point " << i << " axis " << axis;
                EXPECT_EQ(std::signbit(q[axis]), std::signbit(p[axis]));
            }
        }
        Vector3 lo = builder.shrunk()[0], hi = lo;
        for (const Vector3& q : builder.shrunk()) {
            lo = Vector3::Min(lo, q);
            hi = Vector3::Max(hi, q);
        }
        EXPECT_EQ(builder.shrunkMin(), lo);
        EXPECT_EQ(builder.shrunkMax(), hi);
    }
}

TEST(ConvexHullPoints, AFlatOrTooSmallMeshHasNoPoints) {
    HullBuilder builder;
    const std::vector<Vector3> quad = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    EXPECT_FALSE(builder.Build(quad, std::vector<int>{0, 1, 2, 3, 4, 5}, 0.01f));
    EXPECT_TRUE(builder.corners().empty());
    EXPECT_TRUE(builder.shrunk().empty());
    const std::vector<Vector3> triangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    EXPECT_FALSE(builder.Build(triangle, std::vector<int>{0, 1, 2}, 0.01f));
    EXPECT_FALSE(builder.Build({}, {}, 0.01f));
    // Four points but every triangle degenerate.
    const std::vector<Vector3> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    EXPECT_FALSE(builder.Build(line, std::vector<int>{0, 1, 2, 1, 2, 3}, 0.01f));
    EXPECT_TRUE(builder.corners().empty());
}

TEST(ConvexHullPoints, IndicesOutsideTheVerticesAreSkipped) {
    HullBuilder builder;
    const FlatMesh box = Box({0.5f, 0.5f, 0.5f}, false);
    std::vector<int> bad = box.indices;
    bad.insert(bad.end(), {0, 1, 1000, -1, 2, 3});
    ASSERT_TRUE(builder.Build(box.vertices, bad, 0.01f));
    EXPECT_EQ(builder.corners().size(), 8u);
    for (const Vector3& q : builder.shrunk()) EXPECT_NEAR(std::fabs(q.x), 0.49f, 2e-5f);
}

// The builder keeps its table and sums from build to build: a large mesh,
// then a small one, then the large one again must each give exactly what a
// fresh builder gives (nothing of the last build may leak in), also when the
// table has to grow (a mesh without repeats).
TEST(ConvexHullPoints, ABuilderUsedAgainGivesWhatAFreshOneGives) {
    FlatMesh shared = Box({0.7f, 0.4f, 0.5f}, false, 20);
    // The same box with its positions welded: every position once, so the
    // table holds as many points as there are vertices and grows.
    FlatMesh welded;
    {
        HullBuilder weld;
        ASSERT_TRUE(weld.Build(shared.vertices, shared.indices, 0.01f));
        welded.vertices.assign(weld.corners().begin(), weld.corners().end());
        for (int i : shared.indices) {
            const Vector3 p = shared.vertices[static_cast<std::size_t>(i)];
            welded.indices.push_back(static_cast<int>(
                std::find(welded.vertices.begin(), welded.vertices.end(), p) - welded.vertices.begin()));
        }
    }
    const FlatMesh meshes[] = {shared, Box({0.2f, 0.2f, 0.3f}, true, 2), welded, shared};
    HullBuilder reused;
    for (const FlatMesh& m : meshes) {
        HullBuilder fresh;
        ASSERT_TRUE(fresh.Build(m.vertices, m.indices, 0.01f));
        ASSERT_TRUE(reused.Build(m.vertices, m.indices, 0.01f));
        ASSERT_EQ(reused.corners().size(), fresh.corners().size());
        for (std::size_t i = 0; i < fresh.corners().size(); ++i) {
            EXPECT_EQ(reused.corners()[i], fresh.corners()[i]);
            EXPECT_EQ(reused.shrunk()[i], fresh.shrunk()[i]);
        }
    }
}

}  // namespace
}  // namespace physics_test
