// The GLES renderer on small hand-made scenes: texture uploads of changed
// rectangles, the overlay (clipping, glyph coverage), cameras (order,
// viewports, orthographic placement, post-render events), lights, mesh
// changes, sprite sorting and the dirt layer.
#include <gtest/gtest.h>

#include "content/showcase/shapes.h"
#include "offscreen_window.h"
#include "platform/camera.h"
#include "platform/light.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/sprite_renderer.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::FrameImage;
using engine::Vector3;

// Compares red, green and blue one by one and ignores alpha. With the default tolerance 128
// matches 122 but not 121.
bool Near(Color32 p, Color32 q, int tol = 6) {
    return std::abs(p.r - q.r) <= tol && std::abs(p.g - q.g) <= tol && std::abs(p.b - q.b) <= tol;
}

class RendererTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test reaches for the renderer
    // of a window that did not open.
    void SetUp() override { ASSERT_TRUE(scene.opened) << "no offscreen GL context"; }
    engine::Engine& e() { return scene.engine; }
    const engine::RenderStats& stats() { return scene.window.renderer()->stats(); }

    // A camera at the origin looking +z; orthographic, 10 units high.
    engine::Camera& OrthoCamera(Color clear = {0, 0, 0, 1}) {
        auto& o = e().CreateObject("Camera");
        o.tag = engine::Camera::MainCameraTag;
        auto& c = o.AddComponent<engine::Camera>();
        c.orthographic = true;
        // Half the height of the view: 5 gives 10 units over 64 pixels, or 6.4 pixels per unit.
        // The window is square, so the view is 10 units wide as well.
        c.orthographicSize = 5;
        c.clearColor = clear;
        return c;
    }
    engine::GameObject& Quad(const char* name, Vector3 at, engine::MaterialPtr m, float size = 2) {
        auto& o = e().CreateObject(name);
        o.AddComponent<engine::MeshFilter>(content::MakeQuadMesh(size, size));
        o.AddComponent<engine::MeshRenderer>(std::move(m));
        o.transform().localPosition = at;
        return o;
    }
    // Draws with an overlay, reads back.
    FrameImage DrawOverlay(const engine::DrawList& list) {
        // The source hands out a pointer to the caller's list, so it is taken away again before
        // returning; a later draw could otherwise read a list that no longer exists.
        scene.window.SetOverlaySource([&list](engine::Engine&) { return &list; });
        FrameImage image = scene.Draw();
        scene.window.SetOverlaySource(nullptr);
        return image;
    }

    render_test::OffscreenScene scene{64, 64};
};

TEST_F(RendererTest, TextureChangesUploadOnlyTheChangedRectangle) {
    // A marker texel in a corner: a texture of one colour would be drawn as
    // plain colour, without being uploaded at all.
    auto tex = std::make_shared<engine::Texture2D>(32, 32, Color32{0, 0, 255, 255});
    tex->SetPixel32(31, 31, {255, 255, 255, 255});
    tex->Apply();
    tex->filterMode = engine::FilterMode::Point;
    engine::DrawList list;
    list.AddRect({0, 0, 64, 64}, Color::white(), tex);  // 2 screen pixels per texel
    FrameImage first = DrawOverlay(list);
    EXPECT_TRUE(Near(first.At(10, 10), {0, 0, 255, 255}));
    // The counters keep running from draw to draw, so later checks compare against the values
    // noted here.
    const int full = stats().fullTextureUploads;
    const long long pixels = stats().uploadedTexturePixels;

    // Columns 2 to 4 and rows 4 to 7 change, a block of 3 x 4 = 12 texels out of 1024; uploading
    // any more than that block shows in the pixel count.
    for (int y = 4; y < 8; ++y)
        for (int x = 2; x < 5; ++x) tex->SetPixel32(x, y, {255, 0, 0, 255});
    tex->Apply();
    FrameImage second = DrawOverlay(list);
    EXPECT_EQ(stats().fullTextureUploads, full);
    EXPECT_EQ(stats().partialTextureUploads, 1);
    EXPECT_EQ(stats().uploadedTexturePixels - pixels, 12);  // 3 x 4 texels
    EXPECT_TRUE(Near(second.At(2 * 3 + 1, 2 * 5 + 1), {255, 0, 0, 255}));  // texel (3, 5): row 5 from the bottom
    EXPECT_TRUE(Near(second.At(2 * 6, 2 * 5), {0, 0, 255, 255}));          // texel (6, 5) unchanged

    // Drawing again without changes uploads nothing; a resize uploads the whole texture.
    DrawOverlay(list);
    EXPECT_EQ(stats().partialTextureUploads, 1);
    tex->Resize(16, 16, {0, 255, 0, 255});
    // The resized texture needs a marker of its own, or it would be a single colour again and
    // never be uploaded. At 16 x 16 a texel covers 4 pixels, so the pixel read below at (30, 30)
    // is texel (7, 7), well away from the marker.
    tex->SetPixel32(15, 15, {255, 255, 255, 255});
    tex->Apply();
    FrameImage third = DrawOverlay(list);
    EXPECT_EQ(stats().fullTextureUploads, full + 1);
    EXPECT_TRUE(Near(third.At(30, 30), {0, 255, 0, 255}));
}

TEST_F(RendererTest, ATextureNotDrawnForAWhileLeavesTheGpuAndComesBack) {
    auto tex = std::make_shared<engine::Texture2D>(32, 32, Color32{0, 0, 255, 255});
    tex->SetPixel32(0, 0, {255, 255, 255, 255});  // not one colour: it is read
    tex->Apply();
    engine::DrawList with;
    with.AddRect({0, 0, 64, 64}, Color::white(), tex);
    DrawOverlay(with);
    const long long held = stats().textureBytes;
    const int full = stats().fullTextureUploads;
    // At least 32 * 32 * 4 = 4096 bytes for this texture; the renderer may hold others too, which
    // is why the later check subtracts from this figure instead of expecting zero.
    EXPECT_GE(held, 32 * 32 * 4);
    engine::DrawList without;
    without.AddRect({0, 0, 64, 64}, Color::white());
    // `tex` and the first list still own the texture all this while, so its memory on the GPU can
    // only be given back because it is not drawn, not because it was destroyed.
    for (int i = 0; i < 800; ++i) DrawOverlay(without);
    EXPECT_EQ(stats().textureBytes, held - 32 * 32 * 4);
    const FrameImage again = DrawOverlay(with);
    // Coming back costs one whole upload, as nothing of the texture is left on the GPU to update.
    EXPECT_EQ(stats().fullTextureUploads, full + 1);
    EXPECT_TRUE(Near(again.At(40, 40), {0, 0, 255, 255}));
}

TEST_F(RendererTest, ATextureDrawnUnchangedForAWhileIsCompactedAndStillDrawsAndTakesWrites) {
    auto tex = std::make_shared<engine::Texture2D>(32, 32, Color32{0, 0, 255, 255});
    tex->SetPixel32(0, 0, {255, 255, 255, 255});  // not one colour: it is read
    tex->Apply();
    tex->filterMode = engine::FilterMode::Point;
    engine::DrawList list;
    list.AddRect({0, 0, 64, 64}, Color::white(), tex);
    const FrameImage first = DrawOverlay(list);
    EXPECT_FALSE(tex->compacted());
    // 800 is only an upper bound: the loop ends at the first draw that leaves the texture
    // compacted.
    for (int i = 0; i < 800 && !tex->compacted(); ++i) DrawOverlay(list);
    ASSERT_TRUE(tex->compacted());
    const FrameImage compacted = DrawOverlay(list);
    // An exact comparison without tolerance: compacting must not change a single pixel.
    EXPECT_EQ(compacted.pixels, first.pixels);

    // A write expands it and reaches the screen; a texture changed every
    // frame is never compacted.
    for (int i = 0; i < 800; ++i) {
        // The corner texel switches between black on even turns and red on odd ones, so every
        // frame brings a real change. At 2 pixels per texel it covers pixels 62 and 63, which is
        // where the frame is read.
        tex->SetPixel32(31, 31, {static_cast<std::uint8_t>(i % 2 ? 255 : 0), 0, 0, 255});
        tex->Apply();
        const FrameImage frame = DrawOverlay(list);
        ASSERT_FALSE(tex->compacted()) << "frame " << i;
        ASSERT_TRUE(Near(frame.At(63, 63), {static_cast<std::uint8_t>(i % 2 ? 255 : 0), 0, 0, 255})) << "frame " << i;
    }
}

TEST_F(RendererTest, OverlayClipsAndDrawsGlyphCoverage) {
    // A glyph-like texture: black, with alpha only in the left half.
    auto glyph = std::make_shared<engine::Texture2D>(8, 8, Color32{0, 0, 0, 0});
    glyph->filterMode = engine::FilterMode::Point;
    // Only columns 0 to 3 get alpha. The texture's own colour is black throughout, so the red
    // expected below can only come from the quad's colour.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) glyph->SetPixel32(x, y, {0, 0, 0, 255});
    glyph->Apply();
    engine::DrawList list;
    list.AddRect({0, 0, 64, 64}, {1, 1, 1, 1});
    engine::DrawQuad q;
    q.texture = glyph;
    q.alphaOnly = true;
    q.color = {1, 0, 0, 1};
    // 32 pixels over 8 texels make 4 pixels per texel: x = 5 falls on texel 1, which is covered,
    // and x = 25 on texel 6, which is not.
    q.corners = {engine::Vector2{0, 0}, {32, 0}, {32, 32}, {0, 32}};
    list.quads.push_back(q);
    // A green square clipped to its top-right quarter.
    list.AddRect({32, 32, 32, 32}, {0, 1, 0, 1}, nullptr, {48, 48, 16, 16});
    FrameImage image = DrawOverlay(list);
    EXPECT_TRUE(Near(image.At(5, 5), {255, 0, 0, 255}));      // coverage in the glyph's colour
    EXPECT_TRUE(Near(image.At(25, 5), {255, 255, 255, 255})); // no coverage: background shows
    EXPECT_TRUE(Near(image.At(56, 56), {0, 255, 0, 255}));    // inside the clip
    EXPECT_TRUE(Near(image.At(40, 40), {255, 255, 255, 255})); // clipped away
}

TEST_F(RendererTest, CamerasDrawByDepthIntoTheirRectanglesAndReportAfterward) {
    std::vector<std::string> order;
    // This camera keeps the default rectangle and clears the whole window red. The second has the
    // higher depth, so it draws later and its blue clear replaces only the right half, from x = 32
    // on.
    auto& left = OrthoCamera({1, 0, 0, 1});
    left.depth = 0;
    left.onPostRender.Subscribe([&] { order.push_back("left"); });
    auto& o = e().CreateObject("Right");
    auto& right = o.AddComponent<engine::Camera>();
    right.depth = 1;
    right.rect = {0.5f, 0, 0.5f, 1};
    right.clearColor = {0, 0, 1, 1};
    right.onPostRender.Subscribe([&] { order.push_back("right"); });
    FrameImage image = scene.Draw();
    EXPECT_TRUE(Near(image.At(10, 30), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(image.At(50, 30), {0, 0, 255, 255}));
    EXPECT_EQ(order, (std::vector<std::string>{"left", "right"}));
    EXPECT_EQ(stats().cameras, 2);
}

TEST_F(RendererTest, OrthographicCameraPlacesAQuadByItsSize) {
    OrthoCamera();
    // 2 x 2 units at (2, 0) with a 10-unit-high view over 64 pixels: 12.8 px per unit.
    Quad("Quad", {2, 0, 5}, engine::MakeMaterial("White", engine::ShaderKind::Unlit, {1, 1, 1, 1}));
    FrameImage image = scene.Draw();
    // 64 / 10 = 6.4 pixels per unit. The quad reaches from 1 to 3 units right of the centre, which
    // is x = 38.4 to 51.2, and `cx` is 44. The probes at 44 and 49 lie inside; those at 51, whose
    // centre is 51.5, and at 32 lie outside.
    const float ppu = 64.0f / 10.0f;
    const int cx = static_cast<int>(32 + 2 * ppu), cy = 32;
    EXPECT_TRUE(Near(image.At(cx, cy), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(image.At(static_cast<int>(cx + ppu * 0.9f), cy), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(image.At(static_cast<int>(cx + ppu * 1.2f), cy), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(image.At(32, 32), {0, 0, 0, 255}));
}

TEST_F(RendererTest, SwitchingALightOffDarkensLitSurfaces) {
    OrthoCamera();
    Quad("Wall", {0, 0, 5}, engine::MakeMaterial("Lit", engine::ShaderKind::Lit, {0.8f, 0.8f, 0.8f}), 8);
    auto& lightObject = e().CreateObject("Light");
    auto& light = lightObject.AddComponent<engine::Light>();
    lightObject.transform().SetForward({0, 0, 1});  // straight onto the wall
    FrameImage lit = scene.Draw();
    light.SetEnabled(false);
    FrameImage componentOff = scene.Draw();
    // The component is switched on again first, so that in the third picture the inactive object
    // is the only reason for the light to be missing.
    light.SetEnabled(true);
    lightObject.SetActive(false);
    FrameImage objectOff = scene.Draw();
    EXPECT_GT(lit.At(32, 32).g, componentOff.At(32, 32).g + 60);
    // Both ways of switching off must give exactly the same colour, not just a darker one.
    EXPECT_EQ(componentOff.At(32, 32), objectOff.At(32, 32));
}

TEST_F(RendererTest, AChangedMeshIsUploadedAgain) {
    OrthoCamera();
    auto& quad = Quad("Quad", {0, 0, 5}, engine::MakeMaterial("White", engine::ShaderKind::Unlit));
    scene.Draw();
    // Noted after the first draw, which uploads the mesh; the second draw has to leave the count
    // as it is.
    const int uploads = stats().meshUploads;
    scene.Draw();
    EXPECT_EQ(stats().meshUploads, uploads);
    auto mesh = quad.GetComponent<engine::MeshFilter>()->mesh;
    std::vector<Vector3> moved = mesh->vertices();
    // Works on a copy and hands it back through SetVertices, which is how the renderer learns of
    // the change. Three units are 19.2 pixels, so the quad now spans about x = 45 to 57: the
    // centre is bare and x = 51 is covered.
    for (Vector3& v : moved) v.x += 3;
    mesh->SetVertices(moved);
    FrameImage image = scene.Draw();
    EXPECT_EQ(stats().meshUploads, uploads + 1);
    EXPECT_TRUE(Near(image.At(32, 32), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(image.At(32 + 19, 32), {255, 255, 255, 255}));
}

TEST_F(RendererTest, OverlayQuadOverOneColourOfItsTextureKeepsItsColour) {
    // Left half one colour, right half a gradient: the left quad is drawn
    // as plain colour, the right one reads the texture.
    auto tex = std::make_shared<engine::Texture2D>(16, 4, Color32{200, 100, 50, 255});
    // Green rises by 16 per column, from 8 * 16 = 128 to 15 * 16 = 240, so reading a neighbouring
    // texel would miss by far more than the tolerance of 2 used below.
    for (int y = 0; y < 4; ++y)
        for (int x = 8; x < 16; ++x) tex->SetPixel32(x, y, {0, static_cast<std::uint8_t>(x * 16), 0, 255});
    tex->filterMode = engine::FilterMode::Point;
    tex->Apply();
    engine::DrawList list;
    list.AddRect({0, 0, 64, 64}, {0, 0, 0, 1});
    engine::DrawQuad left;
    left.texture = tex;
    // The tint has to be applied to the plain colour as well: 200, 100, 50 times 1, 0.5, 1 gives
    // 200, 50, 50.
    left.color = {1, 0.5f, 1, 1};
    left.corners = {engine::Vector2{0, 0}, {32, 0}, {32, 64}, {0, 64}};
    // A quarter of 16 columns is texels 0 to 3, well clear of the gradient that starts at column
    // 8.
    left.uv = {engine::Vector2{0, 0}, {0.25f, 0}, {0.25f, 1}, {0, 1}};
    engine::DrawQuad right = left;
    right.color = Color::white();
    right.corners = {engine::Vector2{32, 0}, {64, 0}, {64, 64}, {32, 64}};
    right.uv = {engine::Vector2{0.5f, 0}, {1, 0}, {1, 1}, {0.5f, 1}};
    list.quads.push_back(left);
    list.quads.push_back(right);
    const FrameImage image = DrawOverlay(list);
    EXPECT_TRUE(Near(image.At(16, 32), {200, 50, 50, 255}, 2));
    EXPECT_TRUE(Near(image.At(34, 32), {0, 128, 0, 255}, 2));   // texel 8
    EXPECT_TRUE(Near(image.At(62, 32), {0, 240, 0, 255}, 2));   // texel 15
}

TEST_F(RendererTest, AnOpaqueBackdropSpriteReplacesTheClearBehindMeshes) {
    OrthoCamera({1, 0, 0, 1});  // red clear
    auto white = std::make_shared<engine::Texture2D>(4, 4, Color32{255, 255, 255, 255});
    auto& back = e().CreateObject("Backdrop");
    // 4 texels at 0.25 texels per unit make 16 units, more than the 10 units the camera sees in
    // either direction.
    auto& s = back.AddComponent<engine::SpriteRenderer>(engine::MakeSprite(white, "Backdrop", 0.25f));  // 16 units
    s.color = {0, 0, 1, 1};
    back.transform().localPosition = {0, 0, 8};
    Quad("Front", {0, 0, 2}, engine::MakeMaterial("Front", engine::ShaderKind::Unlit, {0, 1, 0, 1}));
    // Covering the camera: no red anywhere, the mesh in front stays.
    FrameImage image = scene.Draw();
    EXPECT_TRUE(Near(image.At(2, 2), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(image.At(32, 32), {0, 255, 0, 255}));
    // Half transparent, it blends over the clear again.
    s.color = {0, 0, 1, 0.5f};
    image = scene.Draw();
    EXPECT_TRUE(Near(image.At(2, 2), {128, 0, 128, 255}, 8));
    // Smaller than the camera: the clear shows around it.
    s.color = {0, 0, 1, 1};
    // A quarter of 16 units is 4 units or 25.6 pixels, about x = 19 to 45, so the corner pixel
    // shows the clear while the centre still shows the quad in front.
    back.transform().localScale = {0.25f, 0.25f, 1};
    image = scene.Draw();
    EXPECT_TRUE(Near(image.At(1, 1), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(image.At(32, 32), {0, 255, 0, 255}));
}

TEST_F(RendererTest, SpritesBehindAnOpaqueCoveringSpriteAreNotDrawn) {
    OrthoCamera({1, 0, 0, 1});
    auto white = std::make_shared<engine::Texture2D>(4, 4, Color32{255, 255, 255, 255});
    auto sprite = engine::MakeSprite(white, "Wall", 0.25f);  // 16 units, wider than the camera
    auto make = [&](const char* name, float z, Color c) -> engine::SpriteRenderer& {
        auto& o = e().CreateObject(name);
        auto& s = o.AddComponent<engine::SpriteRenderer>(sprite);
        s.color = c;
        s.sortingOrder = -10;
        o.transform().localPosition = {0, 0, z};
        return s;
    };
    // Same sorting order as the cover but farther away, so it would be drawn first and then
    // painted over completely.
    make("Far", 9, {1, 1, 0, 1});
    auto& cover = make("Cover", 8, {0, 0, 1, 1});
    Quad("Front", {0, 0, 2}, engine::MakeMaterial("Front", engine::ShaderKind::Unlit, {0, 1, 0, 1}));
    scene.window.renderer()->SetProfiling(true);
    FrameImage image = scene.Draw();
    EXPECT_TRUE(Near(image.At(2, 2), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(image.At(32, 32), {0, 255, 0, 255}));
    // The pixels cannot tell whether the far sprite was skipped or just painted over, so the
    // profile's cost entries, keyed by object name, have to show it.
    EXPECT_EQ(stats().costs.count("sprite Far"), 0u);
    EXPECT_EQ(stats().costs.count("sprite Cover"), 1u);
    // A see-through cover hides nothing.
    cover.color = {0, 0, 1, 0.5f};
    image = scene.Draw();
    EXPECT_TRUE(Near(image.At(2, 2), {128, 128, 128, 255}, 8));
    EXPECT_EQ(stats().costs.count("sprite Far"), 1u);
    scene.window.renderer()->SetProfiling(false);
}

TEST_F(RendererTest, SpritesSortByOrderThenDistance) {
    OrthoCamera();
    auto tex = std::make_shared<engine::Texture2D>(4, 4, Color32{255, 255, 255, 255});
    auto sprite = engine::MakeSprite(tex, "Square", 1.0f);  // 4 x 4 units
    auto make = [&](const char* name, float z, Color c, int order) -> engine::SpriteRenderer& {
        auto& o = e().CreateObject(name);
        auto& s = o.AddComponent<engine::SpriteRenderer>(sprite);
        s.color = c;
        s.sortingOrder = order;
        o.transform().localPosition = {0, 0, z};
        return s;
    };
    // The near sprite is created first on purpose: if creation order decided, the blue one would
    // end up on top. With equal orders the distance decides, and red wins.
    auto& nearRed = make("Near", 2, {1, 0, 0, 1}, 0);
    make("Far", 8, {0, 0, 1, 1}, 0);
    EXPECT_TRUE(Near(scene.Draw().At(32, 32), {255, 0, 0, 255}));  // the nearer one is drawn last
    // The sorting order counts before the distance, so the red sprite goes below although it is
    // still the nearer one.
    nearRed.sortingOrder = -1;
    EXPECT_TRUE(Near(scene.Draw().At(32, 32), {0, 0, 255, 255}));  // a lower order goes below
}

TEST_F(RendererTest, DirtLayerFollowsTheSplashMask) {
    OrthoCamera();
    // The mask's alpha is the dirt: 255 on the left texel, 0 on the right. Its colour stays black
    // throughout and plays no part in what is checked.
    auto mask = std::make_shared<engine::Texture2D>(2, 1, Color32{0, 0, 0, 255});
    mask->filterMode = engine::FilterMode::Point;
    mask->SetPixel32(1, 0, {0, 0, 0, 0});  // right half clean
    mask->Apply();
    auto m = engine::MakeDirtyGemMaterial("Stone", {0.2f, 0.4f, 1.0f}, mask);
    m->SetColor(engine::MaterialProperty::DirtColor, {0.5f, 0.3f, 0.1f});
    Quad("Stone", {0, 0, 5}, m, 8);
    FrameImage dirty = scene.Draw();
    const Color32 left = dirty.At(16, 32), right = dirty.At(48, 32);
    // Only the balance of red and blue within a pixel is compared, so the shading of the stone may
    // change without breaking the test. The quad spans about x = 6 to 58, which puts 16 and 48 in
    // different halves of the mask.
    EXPECT_GT(left.r, left.b);   // brown dirt
    EXPECT_GT(right.b, right.r); // blue stone
    // The mask has already been drawn once, so this also checks that a later write to it reaches
    // the screen through the same material.
    mask->SetPixel32(0, 0, {0, 0, 0, 0});  // rub the left half clean too
    mask->Apply();
    FrameImage clean = scene.Draw();
    EXPECT_GT(clean.At(16, 32).b, clean.At(16, 32).r);
}

}  // namespace
