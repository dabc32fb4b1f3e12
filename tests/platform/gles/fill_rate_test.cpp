// The renderer's fill-rate helpers, no GL needed: the pixel count of the
// overdraw profile, and the finding of quads over one colour of their
// texture (drawn as plain colour).
#include <gtest/gtest.h>

#include <vector>

#include "platform/gles/fill_meter.h"
#include "platform/gles/uniform_texels.h"

namespace {

using engine::Color32;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::gles::ClippedArea;
using engine::gles::CoveredPixels;
using engine::gles::DrawnFaces;

TEST(FillMeter, PolygonAreaIsClippedToTheViewport) {
    const Rect viewport{0, 0, 100, 50};
    struct Case {
        const char* what;
        std::vector<Vector2> polygon;
        double area;
    };
    const Case cases[] = {
        {"inside", {{10, 10}, {30, 10}, {30, 20}, {10, 20}}, 200},
        {"half outside on the right", {{90, 0}, {110, 0}, {110, 10}, {90, 10}}, 100},
        {"covering it all", {{-50, -50}, {200, -50}, {200, 200}, {-50, 200}}, 5000},
        {"wholly outside", {{200, 0}, {300, 0}, {300, 10}}, 0},
        {"clockwise triangle", {{0, 0}, {0, 40}, {40, 0}}, 800},
        {"degenerate", {{0, 0}, {10, 10}}, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(ClippedArea(c.polygon, viewport), c.area, 1e-3) << c.what;
}

TEST(FillMeter, TrianglesCountByTheFacesDrawn) {
    // Identity to clip space over a 100 x 100 viewport: the square
    // (-1..1) fills it; its two triangles wind counter-clockwise on screen.
    const Rect viewport{0, 0, 100, 100};
    const std::vector<Vector3> square = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    const std::vector<int> ccw = {0, 1, 2, 0, 2, 3};
    const std::vector<int> cw = {0, 2, 1, 0, 3, 2};
    const engine::Matrix4x4 id = engine::Matrix4x4::identity();
    EXPECT_NEAR(CoveredPixels(id, square, ccw, viewport, viewport, DrawnFaces::Both), 10000, 1e-2);
    EXPECT_NEAR(CoveredPixels(id, square, ccw, viewport, viewport, DrawnFaces::CounterClockwise), 10000, 1e-2);
    EXPECT_EQ(CoveredPixels(id, square, ccw, viewport, viewport, DrawnFaces::Clockwise), 0);
    EXPECT_NEAR(CoveredPixels(id, square, cw, viewport, viewport, DrawnFaces::Clockwise), 10000, 1e-2);
    // Overlaps count again (the overdraw), a clip rectangle cuts.
    std::vector<int> twice = ccw;
    twice.insert(twice.end(), ccw.begin(), ccw.end());
    EXPECT_NEAR(CoveredPixels(id, square, twice, viewport, viewport, DrawnFaces::Both), 20000, 1e-2);
    EXPECT_NEAR(CoveredPixels(id, square, ccw, viewport, {0, 0, 50, 100}, DrawnFaces::Both), 5000, 1e-2);
    // Without indices the corners are taken in order; bad indices stop the count.
    const std::vector<Vector3> listed = {square[0], square[1], square[2]};
    EXPECT_NEAR(CoveredPixels(id, listed, {}, viewport, viewport, DrawnFaces::Both), 5000, 1e-2);
    const std::vector<int> bad = {0, 1, 7};
    EXPECT_EQ(CoveredPixels(id, square, bad, viewport, viewport, DrawnFaces::Both), 0);
}

// An 8 x 8 texture, white, with one red texel at (6, 6).
std::shared_ptr<engine::Texture2D> SpeckledTexture() {
    auto t = std::make_shared<engine::Texture2D>(8, 8, Color32{255, 255, 255, 255});
    t->SetPixel32(6, 6, {255, 0, 0, 255});
    t->Apply();
    return t;
}

std::array<Vector2, 4> Box(float u0, float v0, float u1, float v1) {
    return {Vector2{u0, v0}, Vector2{u1, v0}, Vector2{u1, v1}, Vector2{u0, v1}};
}

TEST(UniformTexels, OneColourOnlyWhereBilinearReadsCannotReachAnother) {
    auto t = SpeckledTexture();
    struct Case {
        const char* what;
        std::array<Vector2, 4> uv;
        bool uniform;
    };
    const Case cases[] = {
        {"far from the speck", Box(0, 0, 0.5f, 0.5f), true},
        {"over the speck", Box(0.7f, 0.7f, 0.9f, 0.9f), false},
        // Texel 5's centre is 5.5 / 8; a lookup just past it blends in texel 6.
        {"a filter's reach from the speck", Box(0, 0, 5.6f / 8, 5.6f / 8), false},
        {"up to texel 5's centre", Box(0, 0, 5.5f / 8 - 1e-4f, 5.5f / 8 - 1e-4f), true},
        {"the whole texture", Box(0, 0, 1, 1), false},
    };
    for (const Case& c : cases) {
        const auto found = engine::gles::UniformTexels(*t, c.uv);
        EXPECT_EQ(found.has_value(), c.uniform) << c.what;
        if (found) {
            EXPECT_EQ(*found, (Color32{255, 255, 255, 255})) << c.what;
        }
    }
    // A repeating texture read past its edge wraps to the other side.
    auto plain = std::make_shared<engine::Texture2D>(4, 4, Color32{10, 20, 30, 255});
    plain->wrapMode = engine::WrapMode::Repeat;
    EXPECT_TRUE(engine::gles::UniformTexels(*plain, Box(0, 0, 1, 1)).has_value());
    EXPECT_FALSE(engine::gles::UniformTexels(*plain, Box(0, 0, 2, 1)).has_value());
}

TEST(UniformTexels, MemoAnswersAgainOnlyUntilTheTextureChanges) {
    engine::gles::UniformTexelMemo memo;
    auto t = SpeckledTexture();
    EXPECT_TRUE(memo.Find(t, Box(0, 0, 0.5f, 0.5f)).has_value());
    t->SetPixel32(1, 1, {0, 0, 0, 255});
    t->Apply();
    EXPECT_FALSE(memo.Find(t, Box(0, 0, 0.5f, 0.5f)).has_value());
    EXPECT_FALSE(memo.Find(nullptr, Box(0, 0, 1, 1)).has_value());

    // Opacity: a texel below full alpha anywhere makes the texture not opaque.
    EXPECT_TRUE(memo.Opaque(t));
    t->SetPixel32(7, 0, {255, 255, 255, 254});
    t->Apply();
    EXPECT_FALSE(memo.Opaque(t));
    EXPECT_FALSE(memo.Opaque(nullptr));
}

}  // namespace
