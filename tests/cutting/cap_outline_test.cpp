/*
 * Checks CapOutlineTracer against a slow reference that traces the same input by scanning it again
 * and again. The input is a flat list in which each two consecutive points form one edge, and the
 * tracer joins edges into outlines. ExpectSameAsLiteral runs both on one list and demands the same
 * success or failure, the same number of outlines and the same points in the same order. The lists
 * come from real stone cuts, shuffled copies and random tangles; two small hand-made cases state
 * the expected result directly.
 */
#include "cutting/cap_outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "cutting/mesh_slicer.h"
#include "cutting/testing/stone_mesh.h"

namespace cutting {
namespace {

using engine::Vector3;

// Points closer than 1e-5 join edges, since the limit is on the squared distance. Contains relies
// on the == of Vector3 instead, and the tracing uses each test in its own place.
bool Same(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude() < 1e-10f; }
bool Contains(const std::vector<Vector3>& list, Vector3 p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}

// The tracing written out as passes over the pairs, quadratic in the number
// of points: the behaviour the tracer must reproduce.
struct Literal {
    std::vector<std::vector<Vector3>> outlines;
    bool failed = false;
};
// Starts an outline at each point not yet tracked, takes the next point in the list as its second,
// then extends only from the last point. The tracker is shared by all outlines, so a point used in
// one neither starts nor extends a later one.
Literal TraceLiterally(const std::vector<Vector3>& c) {
    Literal out;
    std::vector<Vector3> tracker;
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (Contains(tracker, c[i])) continue;
        // The last point has no successor to form an edge with. Tracing stops as failed, but
        // outlines finished earlier stay in the result.
        if (i + 1 >= c.size()) {
            out.failed = true;
            break;
        }
        std::vector<Vector3> poly{c[i], c[i + 1]};
        tracker.push_back(c[i]);
        tracker.push_back(c[i + 1]);
        bool appended = true;
        // Repeats until a whole pass adds nothing, because an edge that continues the outline may
        // stand before the one just used. Each append tracks a new point of a finite list, so the
        // loop ends.
        while (appended) {
            appended = false;
            for (std::size_t k = 0; k + 1 < c.size(); k += 2) {
                // Read afresh for every pair, so one pass can append several points. It is a copy
                // because push_back may move the elements of poly.
                const Vector3 last = poly.back();
                if (Same(c[k], last) && !Contains(tracker, c[k + 1])) {
                    poly.push_back(c[k + 1]);
                    tracker.push_back(c[k + 1]);
                    appended = true;
                } else if (Same(c[k + 1], last) && !Contains(tracker, c[k])) {
                    poly.push_back(c[k]);
                    tracker.push_back(c[k]);
                    appended = true;
                }
            }
        }
        out.outlines.push_back(std::move(poly));
    }
    return out;
}

void ExpectSameAsLiteral(const std::vector<Vector3>& points, const std::string& what) {
    SCOPED_TRACE(what);
    const Literal expected = TraceLiterally(points);
    CapOutlineTracer tracer;
    // Trace returns true on success, the opposite sense of failed.
    EXPECT_EQ(!tracer.Trace(points), expected.failed);
    ASSERT_EQ(tracer.outlineCount(), expected.outlines.size());
    for (std::size_t o = 0; o < expected.outlines.size(); ++o) {
        const auto got = tracer.outline(o);
        ASSERT_EQ(got.size(), expected.outlines[o].size()) << "outline " << o;
        for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], expected.outlines[o][i]) << o << "/" << i;
    }
}

std::vector<Vector3> StoneCrossings(int gridSize, std::uint32_t seed, Vector3 n, Vector3 anchor) {
    const auto stone = testing::MakeStone({.gridSize = gridSize, .seed = seed});
    MeshSlicer slicer;
    // Copies the points out, since the slicer that holds them ends with this function.
    slicer.Slice(MeshView::Of(*stone), engine::Plane(n, anchor));
    return {slicer.createdVertexPoints().begin(), slicer.createdVertexPoints().end()};
}

TEST(CapOutlineTracer, MatchesThePassesOnStoneCuts) {
    std::mt19937 rng(11);
    const auto crossings = StoneCrossings(20, 5, Vector3{0.2f, 1, -0.4f}, Vector3{0, 0.2f, 0});
    // Guards against a plane that barely touches the stone, which would leave the comparison
    // almost nothing to compare.
    ASSERT_GT(crossings.size(), 50u);
    ExpectSameAsLiteral(crossings, "slicer order");

    // The same edges in another order, each pair possibly turned round.
    std::vector<std::pair<Vector3, Vector3>> pairs;
    for (std::size_t k = 0; k < crossings.size(); k += 2) pairs.push_back({crossings[k], crossings[k + 1]});
    std::shuffle(pairs.begin(), pairs.end(), rng);
    std::vector<Vector3> shuffled;
    for (auto [a, b] : pairs) {
        // Turning an edge round makes the match fall on its second point, which exercises the
        // other branch of the reference.
        if (rng() & 1) std::swap(a, b);
        shuffled.push_back(a);
        shuffled.push_back(b);
    }
    ExpectSameAsLiteral(shuffled, "shuffled pairs");

    // A plane cutting off a small cap, and two stone parts at once (two loops).
    ExpectSameAsLiteral(StoneCrossings(24, 8, Vector3{1, 0.1f, 0}, Vector3{0.7f, 0, 0}), "small cap");
}

TEST(CapOutlineTracer, MatchesThePassesOnTangledAndNearlyEqualPoints) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (int trial = 0; trial < 200; ++trial) {
        // Few distinct points, many pairs: points shared by several edges,
        // some copies moved by less than the equality distance, some by more.
        std::vector<Vector3> base;
        for (int i = 0; i < 10; ++i) base.push_back({unit(rng), unit(rng), unit(rng)});
        std::vector<Vector3> points;
        // Gives 3 to 32 pairs, so up to 64 points drawn from only 10 positions.
        const int pairs = 3 + static_cast<int>(rng() % 30);
        for (int k = 0; k < 2 * pairs; ++k) {
            Vector3 p = base[pick(rng)];
            switch (rng() % 6) {
                // The squared shift is 9e-12, below the 1e-10 limit of Same; the next case gives
                // 4e-10, above it.
                case 0: p.x += 3e-6f; break;   // still the same point
                case 1: p.y -= 2e-5f; break;   // a different point
                // Gives a zero whose sign is opposite to that of z. Negative and positive zero
                // compare equal but differ in their bits, so a lookup by raw bits would tell them
                // apart.
                case 2: p.z = -0.0f * p.z; break;
                default: break;
            }
            points.push_back(p);
        }
        if (trial % 5 == 0) points.pop_back();  // odd count: the last point has no partner
        ExpectSameAsLiteral(points, "trial " + std::to_string(trial));
    }
}

TEST(CapOutlineTracer, OutlineAtTheLastPointFails) {
    CapOutlineTracer tracer;
    // The first two points form an outline that nothing continues; the third is untracked and
    // last, so it has no partner.
    const std::vector<Vector3> points{{0, 0, 0}, {1, 0, 0}, {5, 5, 5}};
    EXPECT_FALSE(tracer.Trace(points));
    EXPECT_FALSE(tracer.error().empty());
    EXPECT_EQ(tracer.outlineCount(), 1u);  // the outline traced before is kept
    // Reusing the tracer on an empty list succeeds and drops the outline kept from the failed
    // call.
    EXPECT_TRUE(tracer.Trace({}));
    EXPECT_EQ(tracer.outlineCount(), 0u);
}

TEST(CapOutlineTracer, ClosedLoopIsTracedOnceInOrder) {
    // A square given as four edges out of order.
    const Vector3 a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0}, d{0, 1, 0};
    // The edges are ab, cd, bc and da. By the reference's rules the outline starts as a, b; the
    // first pass adds c from bc, and the second adds d from cd. Edge da then leads back to the
    // tracked a, so the start is not repeated and four points remain.
    const std::vector<Vector3> points{a, b, c, d, b, c, d, a};
    CapOutlineTracer tracer;
    ASSERT_TRUE(tracer.Trace(points));
    ASSERT_EQ(tracer.outlineCount(), 1u);
    const auto o = tracer.outline(0);
    ASSERT_EQ(o.size(), 4u);
    EXPECT_EQ(o[0], a);
    EXPECT_EQ(o[1], b);
    EXPECT_EQ(o[2], c);
    EXPECT_EQ(o[3], d);
}

}  // namespace
}  // namespace cutting
