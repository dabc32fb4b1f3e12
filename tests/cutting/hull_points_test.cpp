/*
 * Slices a generated stone in two and passes the vertices of the pieces to one collector and one
 * output buffer, both reused throughout. Sets of exact coordinates then show whether a position
 * was lost or too many repeats got through.
 */
#include "cutting/hull_points.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "cutting/mesh_slicer.h"
#include "cutting/testing/stone_mesh.h"

namespace cutting {
namespace {

using engine::Vector3;

TEST(HullPointCollector, KeepsEveryPositionAndDropsAlmostAllRepeats) {
    const auto stone = testing::MakeStone({.gridSize = 20, .seed = 4});
    MeshSlicer slicer;
    ASSERT_EQ(slicer.Slice(MeshView::Of(*stone), engine::Plane(Vector3{0, 1, 0}, Vector3::zero())),
              MeshSlicer::Status::Cut);
    HullPointCollector collector;
    PodBuffer<Vector3> points;
    // The left piece comes round again after the right one, so state left over from an earlier
    // call would show.
    for (const MeshPiece* piece : {&slicer.left(), &slicer.right(), &slicer.left()}) {
        collector.Collect(piece->vertices.span(), points);
        auto key = [](Vector3 v) { return std::tuple{v.x, v.y, v.z}; };
        std::set<std::tuple<float, float, float>> distinct, got;
        for (const Vector3& v : piece->vertices) distinct.insert(key(v));
        for (const Vector3& v : points) got.insert(key(v));
        EXPECT_EQ(got, distinct);
        // Integer arithmetic rounds the limit down: 55 distinct positions allow 60 points.
        EXPECT_LE(points.size(), distinct.size() * 11 / 10) << "at most a tenth more than the distinct positions";
    }
    // The buffer still holds the last piece here, so empty input has to clear it.
    collector.Collect({}, points);
    EXPECT_TRUE(points.empty());
}

}  // namespace
}  // namespace cutting
