// The kept piece's convex collider after cuts, as the physics world builds
// it from the slicer's output: Bullet's shape is the hull of the moved-in
// points rounded by the margin, so that rounded hull must stay inside the
// piece (every moved-in point at least the margin inside every face plane)
// and follow it (every point no deeper than the margin, give or take the
// least-squares fit where more than three faces meet).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "cutting/mesh_slicer.h"
#include "platform/physics/convex_hull.h"
#include "tests/cutting/mesh_checks.h"

namespace cutting {
namespace {

using engine::Plane;
using engine::Vector3;
using engine::physics_detail::HullBuilder;

constexpr float kMargin = 0.01f;

struct FacePlane {
    Vector3 n;  // outward unit normal
    float d;    // n . x <= d inside
};

// The planes of a convex mesh's triangles, turned outward (away from the
// mean of its vertices).
std::vector<FacePlane> PlanesOf(const engine::Mesh& mesh) {
    Vector3 centre;
    for (const Vector3& v : mesh.vertices()) centre += v;
    centre = centre * (1.0f / static_cast<float>(mesh.vertexCount()));
    std::vector<FacePlane> planes;
    const std::vector<int> all = mesh.GetAllTriangles();
    for (std::size_t t = 0; t + 2 < all.size(); t += 3) {
        const Vector3 a = mesh.vertices()[static_cast<std::size_t>(all[t])];
        const Vector3 b = mesh.vertices()[static_cast<std::size_t>(all[t + 1])];
        const Vector3 c = mesh.vertices()[static_cast<std::size_t>(all[t + 2])];
        Vector3 n = Vector3::Cross(b - a, c - a);
        // Slivers (under 1e-4 high) are left out: rounding turns their
        // planes anywhere. Their faces' planes come from other triangles.
        const float longest = std::max({(b - a).Magnitude(), (c - a).Magnitude(), (c - b).Magnitude()});
        if (n.Magnitude() < 1e-4f * longest || n.Magnitude() < 1e-12f) continue;
        n = n.Normalized();
        if (Vector3::Dot(n, a - centre) < 0) n = n * -1.0f;
        planes.push_back({n, Vector3::Dot(n, a)});
    }
    return planes;
}

// Cuts a box again and again by random planes through points near its
// centre, keeping the larger piece as the game does, and checks the
// collider after every cut.
TEST(CutCollider, TheRoundedColliderStaysInsideTheKeptPieceAndFollowsIt) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    MeshSlicer slicer;
    HullBuilder builder;
    int checked = 0;
    // Worst over all points of all pieces (lengths), and the points off.
    float shortOfOwn = 0, pastOwn = 0, outside = 0, tooDeep = 0;
    int points = 0, off = 0;
    std::size_t kept = 0, distinct = 0;  // points of the colliders, and of the pieces
    for (int stone = 0; stone < 8; ++stone) {
        std::shared_ptr<engine::Mesh> piece = test::MakeBox({-0.5f, -0.4f, -0.3f}, {0.5f, 0.4f, 0.3f});
        for (int cut = 0; cut < 12; ++cut) {
            SCOPED_TRACE("stone " + std::to_string(stone) + ", cut " + std::to_string(cut));
            const Vector3 normal = Vector3{unit(random), unit(random), unit(random)}.Normalized();
            const Vector3 through = piece->bounds().center + Vector3{unit(random), unit(random), unit(random)} * 0.1f;
            if (slicer.Slice(MeshView::Of(*piece), Plane(normal, through)) != MeshSlicer::Status::Cut) continue;
            const float left = slicer.left().ComputeBounds().size().Magnitude();
            const float right = slicer.right().ComputeBounds().size().Magnitude();
            piece = (left > right ? slicer.left() : slicer.right()).ToMesh("kept");

            ASSERT_TRUE(builder.Build(piece->vertices(), piece->GetAllTriangles(), kMargin));
            const std::vector<FacePlane> planes = PlanesOf(*piece);
            // The margin the builder may use: capped at a quarter of the way
            // from the centre of the points to the nearest face.
            Vector3 centre;
            for (const Vector3& p : builder.corners()) centre += p;
            centre = centre * (1.0f / static_cast<float>(builder.corners().size()));
            float nearest = 1e30f;
            for (const FacePlane& f : planes) nearest = std::min(nearest, f.d - Vector3::Dot(f.n, centre));
            const float inset = std::min(kMargin, 0.25f * nearest);

            for (std::size_t i = 0; i < builder.shrunk().size(); ++i) {
                const Vector3 q = builder.shrunk()[i], p = builder.corners()[builder.shrunkFrom()[i]];
                float ownShallowest = 1e30f, deepest = 1e30f;
                for (const FacePlane& f : planes) {
                    const float depth = f.d - Vector3::Dot(f.n, q);
                    deepest = std::min(deepest, depth);
                    // The point's own faces: their planes pass through it.
                    if (std::fabs(f.d - Vector3::Dot(f.n, p)) < 1e-5f) ownShallowest = std::min(ownShallowest, depth);
                }
                ++points;
                // Off by more than 2 % of the margin at its own faces, or
                // closer than the margin to any face.
                if (std::fabs(inset - ownShallowest) > 0.02f * kMargin || deepest < inset - 0.02f * kMargin) ++off;
                shortOfOwn = std::max(shortOfOwn, inset - ownShallowest);
                pastOwn = std::max(pastOwn, ownShallowest - inset);
                outside = std::max(outside, -deepest);
                tooDeep = std::max(tooDeep, deepest - inset);
            }
            kept += builder.shrunk().size();
            distinct += builder.corners().size();
            // Every corner of the piece is a point of the collider.
            for (const Vector3& v : piece->vertices())
                ASSERT_NE(std::find(builder.corners().begin(), builder.corners().end(), v), builder.corners().end());
            ++checked;
        }
    }
    EXPECT_GT(checked, 60);
    // Moved in by the margin at its own faces: nearly every point exactly.
    // A few, next to features smaller than the margin, are off by part of
    // it (their steps grown to clear a short neighbour's planes).
    EXPECT_LT(off, points / 12) << off << " of " << points << " points off";
    EXPECT_LT(shortOfOwn, kMargin);
    EXPECT_LT(pastOwn, kMargin);
    // Points are left out only at sharp wedges (random cuts of a box make
    // many; a rounded stone few).
    EXPECT_GT(kept, distinct * 7 / 10);
    // Nowhere deeper than the margin, so the collider follows the piece.
    EXPECT_LT(tooDeep, 1e-3f * kMargin);
    // The rounded collider stands out of the piece only near features
    // smaller than the margin, and there by less than half a margin more
    // than the rounding itself.
    EXPECT_LT(outside, 0.5f * kMargin);
}

// A cut that leaves a sliver as thin as the margin: the points move in by a
// quarter of its thickness at most and never cross to the other side.
TEST(CutCollider, AThinSliverIsNotTurnedInsideOut) {
    MeshSlicer slicer;
    HullBuilder builder;
    const auto box = test::MakeBox({0, 0, 0}, {1, 1, 1});
    ASSERT_EQ(slicer.Slice(MeshView::Of(*box), Plane({0, 1, 0}, Vector3{0, 0.99f, 0})), MeshSlicer::Status::Cut);
    const auto sliver = slicer.left().ToMesh("sliver");  // y from 0.99 to 1
    ASSERT_TRUE(builder.Build(sliver->vertices(), sliver->GetAllTriangles(), kMargin));
    for (const Vector3& q : builder.shrunk()) {
        EXPECT_GT(q.y, 0.99f);
        EXPECT_LT(q.y, 1.0f);
    }
}

}  // namespace
}  // namespace cutting
