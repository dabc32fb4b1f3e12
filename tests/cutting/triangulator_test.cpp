#include "cutting/triangulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace cutting {
namespace {

using engine::Vector2;

float SignedArea(const std::vector<Vector2>& p, int a, int b, int c) {
    return 0.5f * ((p[b].x - p[a].x) * (p[c].y - p[a].y) - (p[b].y - p[a].y) * (p[c].x - p[a].x));
}

float PolygonArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
    return std::fabs(0.5f * a);
}

struct CoverCase {
    const char* name;
    std::vector<Vector2> outline;
    std::size_t triangles;
};

TEST(Triangulator, SimpleOutlinesAreCoveredByTheirTriangles) {
    const CoverCase cases[] = {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, 1},
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 2},
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 4},
        {"star", {{0, 3}, {1, 1}, {3, 1}, {1.5f, -0.5f}, {2, -3}, {0, -1.5f}, {-2, -3}, {-1.5f, -0.5f}, {-3, 1}, {-1, 1}},
         8},
    };
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> t = Triangulator(c.outline).Triangulate();
        ASSERT_EQ(t.size(), 3 * c.triangles);
        float area = 0;
        float firstSign = 0;
        for (std::size_t i = 0; i < t.size(); i += 3) {
            for (int k = 0; k < 3; ++k) ASSERT_LT(static_cast<std::size_t>(t[i + k]), c.outline.size());
            const float a = SignedArea(c.outline, t[i], t[i + 1], t[i + 2]);
            ASSERT_NE(a, 0.0f);
            if (firstSign == 0) firstSign = a;
            EXPECT_GT(a * firstSign, 0.0f) << "all triangles wound alike";
            area += std::fabs(a);
        }
        EXPECT_NEAR(area, PolygonArea(c.outline), 1e-5f);
    }
}

TEST(Triangulator, ClockwiseOutlineGivesTheSameTrianglesAsItsTwin) {
    // Listing a counter-clockwise outline backwards reverses the index
    // space; mapping back gives the same triangles.
    const std::vector<Vector2> ccw{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    std::vector<Vector2> cw(ccw.rbegin(), ccw.rend());
    const int n = static_cast<int>(ccw.size());
    std::vector<int> a = Triangulator(ccw).Triangulate();
    std::vector<int> b = Triangulator(cw).Triangulate();
    for (int& i : b) i = n - 1 - i;
    EXPECT_EQ(a, b);
}

TEST(Triangulator, ReversesTheEarOrder) {
    // Square: ears are cut at corner 0 (3,0,1) then (1,2,3); the result is
    // the reversed list.
    const std::vector<int> t = Triangulator({{0, 0}, {1, 0}, {1, 1}, {0, 1}}).Triangulate();
    EXPECT_EQ(t, (std::vector<int>{3, 2, 1, 1, 0, 3}));
}

TEST(Triangulator, TooFewPointsGiveNothing) {
    EXPECT_TRUE(Triangulator({}).Triangulate().empty());
    EXPECT_TRUE(Triangulator({{0, 0}}).Triangulate().empty());
    EXPECT_TRUE(Triangulator({{0, 0}, {1, 1}}).Triangulate().empty());
}

TEST(Triangulator, SelfIntersectingOutlineStopsWithTheTrianglesFoundSoFar) {
    // A bow tie with an extra point: one ear is found, then no corner is an
    // ear. The partial result comes back as found, not reversed.
    const std::vector<Vector2> bowTie{{0, 0}, {2, 2}, {2, 0}, {0, 2}, {-1, 1}};
    const std::vector<int> t = Triangulator(bowTie).Triangulate();
    EXPECT_LT(t.size(), 3u * 3u);
    EXPECT_EQ(t.size() % 3, 0u);
    // Unreversed: each triangle turns counter-clockwise, as found.
    for (std::size_t i = 0; i < t.size(); i += 3) EXPECT_GT(SignedArea(bowTie, t[i], t[i + 1], t[i + 2]), 0.0f);
}

}  // namespace
}  // namespace cutting
