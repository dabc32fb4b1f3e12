#include "polishing/dirt_mask.h"
#include "polishing/dirt_strength.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using engine::Color32;
using polishing::DirtMask;

constexpr Color32 kDirt{90, 80, 70, 255};

std::shared_ptr<engine::Texture2D> Mask(int w, int h) { return std::make_shared<engine::Texture2D>(w, h, kDirt); }

// What a disc must leave: pixel (x, y) of the mask is erased exactly when it
// lies within `r` of (cx, cy). Nothing wraps to another row.
std::vector<bool> ExpectedErased(int w, int h, int cx, int cy, int r) {
    std::vector<bool> erased(static_cast<std::size_t>(w) * h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            erased[static_cast<std::size_t>(y) * w + x] = r >= 0 && d <= r;
        }
    return erased;
}

struct DiscCase {
    const char* name;
    int w, h, cx, cy, r;
};

class DiscErase : public ::testing::TestWithParam<DiscCase> {};

// Every disc, wherever it lies, erases exactly the mask pixels within the
// radius, counts them, and never touches the neighbouring row across the left
// or right edge.
TEST_P(DiscErase, ErasesExactlyThePixelsWithinTheRadius) {
    const DiscCase c = GetParam();
    DirtMask mask(Mask(c.w, c.h));
    const int dirty = mask.EraseDisc(c.cx, c.cy, c.r);

    const std::vector<bool> expected = ExpectedErased(c.w, c.h, c.cx, c.cy, c.r);
    int expectedCount = 0;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const bool erased = expected[static_cast<std::size_t>(y) * c.w + x];
            expectedCount += erased;
            EXPECT_EQ(mask.texture()->GetPixel32(x, y), erased ? Color32{} : kDirt) << "pixel " << x << "," << y;
        }
    EXPECT_EQ(dirty, expectedCount);
    EXPECT_EQ(mask.CountDirty(), static_cast<long long>(c.w) * c.h - expectedCount);
}

INSTANTIATE_TEST_SUITE_P(
    Discs, DiscErase,
    ::testing::Values(DiscCase{"inside", 16, 16, 8, 8, 5}, DiscCase{"radius_zero", 16, 16, 3, 4, 0},
                      DiscCase{"left_edge", 16, 16, 0, 8, 5}, DiscCase{"right_edge", 16, 16, 15, 8, 5},
                      DiscCase{"past_left_edge", 16, 16, -3, 8, 5}, DiscCase{"past_right_edge", 16, 16, 18, 8, 5},
                      DiscCase{"bottom_left_corner", 16, 16, 0, 0, 5}, DiscCase{"top_right_corner", 16, 16, 15, 15, 5},
                      DiscCase{"wider_than_mask", 6, 4, 2, 2, 9}, DiscCase{"one_row_mask", 20, 1, 19, 0, 3},
                      DiscCase{"far_outside", 16, 16, 100, -100, 5}, DiscCase{"negative_radius", 16, 16, 8, 8, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The dirt left under a coverage, kept by subtracting what each disc erased
// under it, always equals a full recount: over clean and dirty pixels, discs
// crossing the edges or overlapping earlier ones, and a coverage of the
// wrong size (which counts every pixel, as CountDirtyIn does).
TEST(DirtMask, CountedEraseFollowsAFullRecountOfTheCoveredDirt) {
    const int w = 23, h = 17;
    for (const std::size_t coverageSize : {static_cast<std::size_t>(w * h), static_cast<std::size_t>(w * h - 1)}) {
        auto texture = Mask(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x * 7 + y * 3) % 5 == 0) texture->SetPixel32(x, y, Color32{});
        texture->Apply();
        std::vector<bool> coverage(coverageSize);
        for (std::size_t i = 0; i < coverage.size(); ++i) coverage[i] = (i * 13) % 7 < 4;
        DirtMask mask(texture);
        long long left = polishing::CountDirtyIn(texture->GetPixels32(), coverage);
        const int discs[][3] = {{5, 5, 3}, {6, 5, 3}, {0, 8, 4}, {22, 16, 5}, {-2, 3, 3}, {11, 8, 0},
                                {30, 30, 2}, {11, 8, 9}, {11, 8, 9}, {3, 14, -1}};
        for (const auto& d : discs) {
            long long erased = -1;
            mask.EraseDisc(d[0], d[1], d[2], coverage, erased);
            left -= erased;
            EXPECT_EQ(left, polishing::CountDirtyIn(texture->GetPixels32(), coverage))
                << "disc at " << d[0] << "," << d[1] << " radius " << d[2] << ", coverage of " << coverageSize;
        }
    }
}

// A disc over pixels that are already clean counts nothing and leaves the
// texture with nothing to upload; a dirty disc marks only its rectangle.
TEST(DirtMask, MarksOnlyTheTouchedRectangleForUpload) {
    auto texture = Mask(32, 32);
    texture->Apply();
    texture->TakeUploadRegion();
    DirtMask mask(texture);

    EXPECT_GT(mask.EraseDisc(10, 20, 3), 0);
    texture->Apply();
    const engine::PixelRect region = texture->TakeUploadRegion();
    EXPECT_EQ(region.x0, 7);
    EXPECT_EQ(region.x1, 14);
    EXPECT_EQ(region.y0, 17);
    EXPECT_EQ(region.y1, 24);

    const auto version = texture->version();
    EXPECT_EQ(mask.EraseDisc(10, 20, 3), 0);
    texture->Apply();
    EXPECT_EQ(texture->version(), version);
}

TEST(DirtMask, TransparentPixelsNeverCount) {
    auto texture = std::make_shared<engine::Texture2D>(8, 8, Color32{});
    texture->SetPixel32(4, 4, {0, 0, 0, 1});  // almost nothing, but dirty
    DirtMask mask(texture);
    EXPECT_EQ(mask.EraseDisc(4, 4, 8), 1);
    EXPECT_EQ(mask.EraseDisc(4, 4, 8), 0);
}

// The brush is applied mirrored: brush pixel (i, j) erases mask pixel
// (cx - i, cy - j); transparent brush pixels erase nothing; pixels past an
// edge are skipped.
TEST(DirtMask, BrushIsMirroredAndClippedAtTheEdges) {
    // A 3 x 2 brush whose pixel (1, 0) is transparent.
    const std::vector<Color32> brush = {{255, 255, 255, 255}, {0, 0, 0, 0}, {255, 255, 255, 255},
                                        {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}};
    DirtMask mask(Mask(6, 6));
    EXPECT_EQ(mask.EraseBrush(3, 3, brush, 3, 2), 5);
    for (auto [x, y] : {std::pair{3, 3}, {1, 3}, {3, 2}, {2, 2}, {1, 2}})
        EXPECT_EQ(mask.texture()->GetPixel32(x, y), Color32{}) << x << "," << y;
    EXPECT_EQ(mask.texture()->GetPixel32(2, 3), kDirt);
    EXPECT_EQ(mask.CountDirty(), 36 - 5);

    // At the left edge the brush's far columns fall outside and are skipped,
    // not erased at the end of the row below.
    DirtMask edge(Mask(6, 6));
    EXPECT_EQ(edge.EraseBrush(0, 3, brush, 3, 2), 2);
    EXPECT_EQ(edge.texture()->GetPixel32(5, 2), kDirt);
    EXPECT_EQ(edge.texture()->GetPixel32(4, 2), kDirt);
}

TEST(DirtMask, TexturePixelFloorsAndKeepsBadCoordinatesOutside) {
    using polishing::TexturePixel;
    EXPECT_EQ(TexturePixel({0.0f, 0.0f}, 10, 20).x, 0);
    EXPECT_EQ(TexturePixel({0.999f, 0.999f}, 10, 20).x, 9);
    EXPECT_EQ(TexturePixel({0.999f, 0.999f}, 10, 20).y, 19);
    EXPECT_EQ(TexturePixel({1.0f, 0.5f}, 10, 20).x, 10);
    EXPECT_EQ(TexturePixel({-0.01f, 0.5f}, 10, 20).x, -1);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    DirtMask mask(Mask(10, 10));
    for (engine::Vector2 uv : {engine::Vector2{nan, 0.5f}, engine::Vector2{0.5f, 1e30f},
                               engine::Vector2{-std::numeric_limits<float>::infinity(), 0.5f}}) {
        const auto p = TexturePixel(uv, 10, 10);
        EXPECT_EQ(mask.EraseDisc(p.x, p.y, 5), 0);
    }
    EXPECT_EQ(mask.CountDirty(), 100);
}

}  // namespace
