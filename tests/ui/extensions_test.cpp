/*
 * Checks the helpers that need no running engine: copying a list, turning a box into a rectangle
 * and merging boxes.
 */
#include "ui/extensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using BaseModule::Extensions;
using engine::Bounds;
using engine::Vector3;

TEST(Extensions, CloneIsAnEqualButSeparateList) {
    std::vector<std::string> source{"a", "b", "c"};
    auto copy = Extensions::Clone(source);
    EXPECT_EQ(copy, source);
    copy[0] = "z";
    EXPECT_EQ(source[0], "a");
}

TEST(Extensions, ToRectTakesTheMinimumCornerAndSizeInXAndY) {
    // The corner is centre minus half the size: 1 - 4 / 2 = -1 and 2 - 6 / 2 = -1. The z values
    // are dropped.
    Bounds b(Vector3{1, 2, 3}, Vector3{4, 6, 8});
    engine::Rect r = Extensions::ToRect(b);
    EXPECT_EQ(r, (engine::Rect{-1, -1, 4, 6}));
}

TEST(Extensions, EncapsulationIsTheSmallestBoxAroundAll) {
    std::vector<Bounds> boxes{Bounds({0, 0, 0}, {2, 2, 2}), Bounds({5, 0, 0}, {2, 4, 2}),
                              Bounds({0, -3, 1}, {1, 1, 1})};
    Bounds all = Extensions::Encapsulation(boxes);
    // The third box sets the lowest y, -3 - 0.5 = -3.5, and the second the highest x, 5 + 1 = 6.
    EXPECT_EQ(all.min(), (Vector3{-1, -3.5f, -1}));
    EXPECT_EQ(all.max(), (Vector3{6, 2, 1.5f}));
    EXPECT_EQ(Extensions::Encapsulation(std::span<const Bounds>{}), Bounds{});
}

}  // namespace
