// The piece a cut takes off the rough stone appears exactly where it was cut
// and falls from there: its box right after the cut is the box of the side of
// the stone the cut removed, worked out from the stone before the cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/mesh_renderer.h"
#include "platform/physics.h"
#include "tests/content/release_game/release_game_fixture.h"

namespace release_game_test {
namespace {

using engine::Vector3;

struct Box {
    Vector3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
    void Add(Vector3 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
};

// The object's mesh triangles in world space, three corners each.
std::vector<Vector3> WorldTriangles(const engine::GameObject& o) {
    std::vector<Vector3> out;
    const auto& mesh = *o.GetComponent<engine::MeshFilter>()->mesh;
    for (int i : mesh.GetAllTriangles()) out.push_back(o.transform().TransformPoint(mesh.vertices()[static_cast<std::size_t>(i)]));
    return out;
}

Box BoxOf(const std::vector<Vector3>& points) {
    Box b;
    for (Vector3 p : points) b.Add(p);
    return b;
}

// The box of the part of the triangles with x <= cut: corners on that side
// and the points where edges cross x = cut.
Box LeftOf(const std::vector<Vector3>& tris, float cut) {
    Box b;
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            const Vector3 p = tris[t + static_cast<std::size_t>(k)], q = tris[t + static_cast<std::size_t>((k + 1) % 3)];
            if (p.x <= cut) b.Add(p);
            if ((p.x < cut) != (q.x < cut)) b.Add(p + (q - p) * ((cut - p.x) / (q.x - p.x)));
        }
    return b;
}

void ExpectBoxNear(const Box& got, const Box& want, float tolerance, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(got.min.x, want.min.x, tolerance);
    EXPECT_NEAR(got.max.x, want.max.x, tolerance);
    EXPECT_NEAR(got.min.y, want.min.y, tolerance);
    EXPECT_NEAR(got.max.y, want.max.y, tolerance);
    EXPECT_NEAR(got.min.z, want.min.z, tolerance);
    EXPECT_NEAR(got.max.z, want.max.z, tolerance);
}

TEST_F(ReleaseGameTest, TheCutOffPieceAppearsWhereItWasCutAndFallsFromThere) {
    LoadToCut();
    engine::GameObject& stone = *gc().stone;
    const std::vector<Vector3> before = WorldTriangles(stone);
    const Box whole = BoxOf(before);

    // A vertical line just left of the ordered shape, across the whole stone.
    const engine::Bounds shape = gc()._cutCollider->bounds();
    const float lineX = shape.min().x - 0.07f;
    ASSERT_GT(lineX, whole.min.x + 0.1f) << "the line must take a real piece off";
    Drag(PixelOf({lineX, whole.max.y + 0.6f}), PixelOf({lineX, whole.min.y - 0.6f}));

    engine::GameObject* piece = E().Find("CutPart");
    ASSERT_NE(piece, nullptr) << "the line was not taken as a cut";
    // The cut plane: the kept stone's new left face.
    const float cut = BoxOf(WorldTriangles(stone)).min.x;
    EXPECT_NEAR(cut, lineX, 0.02f);

    // The piece has begun to fall; take the drop since it was made off its box.
    const Vector3 drop = piece->transform().position() - stone.transform().position();
    EXPECT_NEAR(drop.x, 0, 1e-4f);
    EXPECT_NEAR(drop.z, 0, 1e-4f);
    EXPECT_LE(drop.y, 0.0f);
    Box shown = BoxOf(WorldTriangles(*piece));
    shown.min = shown.min - drop;
    shown.max = shown.max - drop;
    ExpectBoxNear(shown, LeftOf(before, cut), 2e-3f, "the piece against the removed side");

    // It falls straight down from there.
    StepSeconds(0.4f);
    ASSERT_NE(E().Find("CutPart"), nullptr);
    const Box later = BoxOf(WorldTriangles(*piece));
    EXPECT_LT(later.max.y, shown.max.y - 0.3f);
    EXPECT_NEAR(later.min.x, shown.min.x, 0.05f);
    EXPECT_NEAR(later.max.x, shown.max.x, 0.05f);
}

}  // namespace
}  // namespace release_game_test
