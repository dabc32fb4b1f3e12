// Textures kept as runs of one colour per row (Texture2D::Compact): every
// read gives what the plain pixels give, and writes bring the plain pixels
// back.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/texture.h"

namespace {

using engine::Color32;
using engine::Texture2D;

constexpr Color32 kClear{255, 255, 255, 0};
constexpr Color32 kRed{200, 10, 10, 255};
constexpr Color32 kBlue{10, 10, 200, 255};

// 40 x 24: clear, a red block in columns 8..27 of rows 4..19, a blue pixel at
// (30, 10), and a soft edge (changing alpha) along column 28.
std::shared_ptr<Texture2D> Picture() {
    auto t = std::make_shared<Texture2D>(40, 24, kClear);
    for (int y = 4; y < 20; ++y) {
        for (int x = 8; x < 28; ++x) t->SetPixel32(x, y, kRed);
        t->SetPixel32(28, y, {200, 10, 10, static_cast<std::uint8_t>(y * 10)});
    }
    t->SetPixel32(30, 10, kBlue);
    t->Apply();
    return t;
}

TEST(TextureRuns, ReadsMatchThePlainPixels) {
    const auto plain = Picture();
    const auto runs = Picture();
    runs->Compact();
    ASSERT_TRUE(runs->compacted());
    EXPECT_LT(runs->pixelBytes() * 2, plain->pixelBytes());
    EXPECT_EQ(runs->version(), plain->version());  // not a change of the picture

    std::vector<Color32> scratch;
    const Color32* decoded = runs->PixelsForUpload(scratch);
    EXPECT_TRUE(std::equal(plain->GetPixels32().begin(), plain->GetPixels32().end(), decoded));

    struct Case {
        const char* what;
        int x0, y0, x1, y1;
        std::optional<Color32> color;
    };
    const Case cases[] = {
        {"inside the block", 8, 4, 27, 19, kRed},
        {"one pixel", 30, 10, 30, 10, kBlue},
        {"clear corner", 0, 0, 7, 3, kClear},
        {"clear rows above the block", 0, 20, 39, 23, kClear},
        {"block and the clear around it", 7, 4, 27, 19, std::nullopt},
        {"block and its soft edge", 8, 4, 28, 19, std::nullopt},
        {"clear column then the blue pixel", 30, 9, 30, 11, std::nullopt},
        {"one row clear, the next red", 10, 3, 10, 4, std::nullopt},
        {"past the right edge", 30, 0, 40, 0, std::nullopt},
        {"upside down", 5, 5, 4, 5, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plain->UniformColor(c.x0, c.y0, c.x1, c.y1), c.color) << c.what << " (plain)";
        EXPECT_EQ(runs->UniformColor(c.x0, c.y0, c.x1, c.y1), c.color) << c.what << " (runs)";
    }
    EXPECT_TRUE(runs->compacted());  // all of that read the runs as they are

    // Opacity, on runs and plain pixels alike.
    auto solid = std::make_shared<Texture2D>(16, 16, kBlue);
    solid->Compact();
    EXPECT_TRUE(solid->compacted());
    EXPECT_TRUE(solid->Opaque());
    EXPECT_FALSE(runs->Opaque());
    EXPECT_FALSE(plain->Opaque());
    EXPECT_FALSE(Texture2D().Opaque());
}

TEST(TextureRuns, PixelAccessExpandsAndWritesReachTheRenderer) {
    const auto plain = Picture();
    auto t = Picture();
    t->Compact();
    EXPECT_EQ(t->GetPixel32(30, 10), kBlue);
    EXPECT_FALSE(t->compacted());
    EXPECT_EQ(t->GetPixels32(), plain->GetPixels32());

    // A write after compacting is a change like any other.
    t->Compact();
    t->TakeUploadRegion();
    const auto before = t->version();
    t->SetPixel32(0, 0, kBlue);
    t->Apply();
    EXPECT_GT(t->version(), before);
    const engine::PixelRect region = t->TakeUploadRegion();
    EXPECT_EQ(region.x0, 0);
    EXPECT_EQ(region.x1, 1);
    EXPECT_EQ(t->GetPixel32(0, 0), kBlue);
    EXPECT_EQ(t->GetPixel32(1, 0), kClear);

    // Whole replaces and resizes drop the runs.
    t->Compact();
    t->SetPixels32(plain->GetPixels32());
    EXPECT_FALSE(t->compacted());
    EXPECT_EQ(t->GetPixels32(), plain->GetPixels32());
    t->Compact();
    t->Resize(2, 2, kRed);
    EXPECT_FALSE(t->compacted());
    EXPECT_EQ(t->GetPixel32(1, 1), kRed);
    // A wrong size for a whole replace is still refused on a compacted texture.
    auto u = Picture();
    u->Compact();
    u->SetPixels32(std::vector<Color32>(3, kRed));
    EXPECT_EQ(u->GetPixels32(), plain->GetPixels32());
}

TEST(TextureRuns, NoisyPicturesStayPlain) {
    // Every pixel differs from its neighbour: runs would not save anything.
    auto t = std::make_shared<Texture2D>(32, 32, kClear);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            t->SetPixel32(x, y, {static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 8), 0, 255});
    t->Apply();
    const std::size_t bytes = t->pixelBytes();
    t->Compact();
    EXPECT_FALSE(t->compacted());
    EXPECT_EQ(t->pixelBytes(), bytes);
}

}  // namespace
