// Damage-region redraw: which boxes of the screen a change of the frame's
// draws reaches, and whether frames drawn only there are, pixel for pixel,
// the frames drawn whole (a hand-made scene with every kind of draw, and a
// whole order of the game played by the bot).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "app/autoplay.h"
#include "content/release_game/release_game.h"
#include "content/screens.h"
#include "content/showcase/shapes.h"
#include "offscreen_window.h"
#include "platform/camera.h"
#include "platform/gles/damage.h"
#include "platform/light.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/particles.h"
#include "platform/resources.h"
#include "platform/sprite_renderer.h"
#include "tests/support/game_harness.h"

namespace {

using engine::gles::FrameRecord;
using engine::gles::PixelBox;

// Each draw of a record as (value, box).
struct Draw {
    int value;
    PixelBox box;
};
FrameRecord RecordOf(const std::vector<Draw>& draws) {
    FrameRecord r;
    for (const Draw& d : draws) {
        r.Begin();
        r.Add(d.value);
        r.End(d.box);
    }
    return r;
}

PixelBox Bounding(const std::vector<PixelBox>& boxes) {
    PixelBox all;
    for (const PixelBox& b : boxes) all = engine::gles::Union(all, b);
    return all;
}

TEST(FrameRecord, DamageCoversExactlyTheDrawsThatDiffer) {
    const PixelBox screen{0, 0, 100, 100};
    const PixelBox a{0, 0, 10, 10}, b{50, 50, 60, 60}, c{80, 0, 90, 10}, moved{20, 20, 30, 30};
    const PixelBox overlapping{5, 5, 40, 40};
    struct Case {
        const char* what;
        std::vector<Draw> before, after;
        PixelBox expected;  // bounding box of the damage
    };
    const Case cases[] = {
        {"nothing changed", {{1, a}, {2, b}}, {{1, a}, {2, b}}, {}},
        {"no last frame", {}, {{1, a}}, screen},
        {"one draw changes in place", {{1, a}, {2, b}, {3, c}}, {{1, a}, {9, b}, {3, c}}, b},
        {"one draw moves", {{1, a}, {2, b}, {3, c}}, {{1, a}, {2, moved}, {3, c}}, engine::gles::Union(b, moved)},
        {"a draw is added in the middle", {{1, a}, {3, c}}, {{1, a}, {2, b}, {3, c}}, b},
        {"a draw is taken away", {{1, a}, {2, b}, {3, c}}, {{1, a}, {3, c}}, b},
        // The bigger stays paired; the smaller, drawn again, covers the overlap.
        {"two overlapping draws swap places", {{1, a}, {2, overlapping}}, {{2, overlapping}, {1, a}}, a},
        {"the same value in another box", {{1, a}}, {{1, c}}, engine::gles::Union(a, c)},
        // A screen-wide draw between two changes elsewhere stays paired.
        {"a draw added before a big one, another changed after it",
         {{1, a}, {7, screen}, {3, c}, {4, c}},
         {{1, a}, {2, b}, {7, screen}, {3, c}, {5, c}},
         engine::gles::Union(b, c)},
        {"a draw removed before a big one, another added after it",
         {{1, a}, {2, b}, {7, screen}, {3, c}},
         {{1, a}, {7, screen}, {3, c}, {4, moved}},
         engine::gles::Union(b, moved)},
    };
    for (const Case& t : cases) {
        const auto damage = FrameRecord::Damage(RecordOf(t.before), RecordOf(t.after), screen);
        EXPECT_EQ(Bounding(damage), t.expected) << t.what;
    }
}

// The damage's promise, checked pixel by pixel on random records: wherever
// the draws touching a pixel (values and boxes, in order) differ between the two
// frames, the pixel is inside the damage.
TEST(FrameRecord, DamageHoldsEveryPixelWhoseDrawsDiffer) {
    constexpr int kSize = 12;
    const PixelBox screen{0, 0, kSize, kSize};
    std::mt19937 random(7);
    const auto uniform = [&random](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    const auto randomBox = [&] {
        const int x0 = uniform(kSize), y0 = uniform(kSize);
        return PixelBox{x0, y0, x0 + 1 + uniform(kSize - x0), y0 + 1 + uniform(kSize - y0)};
    };
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<Draw> before;
        for (int i = uniform(12); i > 0; --i) before.push_back({uniform(4), randomBox()});
        // After: the same draws edited a few times (changed, moved, added, removed).
        std::vector<Draw> after = before;
        for (int edits = uniform(4); edits > 0; --edits) {
            const int at = after.empty() ? 0 : uniform(static_cast<int>(after.size()));
            switch (uniform(4)) {
                case 0: if (!after.empty()) after[at].value = uniform(4); break;
                case 1: if (!after.empty()) after[at].box = randomBox(); break;
                case 2: after.insert(after.begin() + at, {uniform(4), randomBox()}); break;
                default: if (!after.empty()) after.erase(after.begin() + at); break;
            }
        }
        const auto damage = FrameRecord::Damage(RecordOf(before), RecordOf(after), screen);
        const auto touching = [](const std::vector<Draw>& draws, int x, int y) {
            std::vector<std::pair<int, PixelBox>> touched;
            for (const Draw& d : draws)
                if (x >= d.box.x0 && x < d.box.x1 && y >= d.box.y0 && y < d.box.y1) touched.emplace_back(d.value, d.box);
            return touched;
        };
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                if (before.empty() || touching(before, x, y) == touching(after, x, y)) continue;
                const bool damaged = std::any_of(damage.begin(), damage.end(), [&](const PixelBox& b) {
                    return x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1;
                });
                ASSERT_TRUE(damaged) << "trial " << trial << ", pixel " << x << "," << y;
            }
    }
}

TEST(DisjointBoxes, CoverEveryBoxWithoutOverlapAndWithinTheLimit) {
    const std::vector<std::vector<PixelBox>> cases = {
        {},
        {{0, 0, 10, 10}},
        {{0, 0, 10, 10}, {5, 5, 15, 15}},                                       // overlapping: one box
        {{0, 0, 10, 10}, {500, 500, 510, 510}},                                 // far apart: two
        {{0, 0, 10, 10}, {10, 0, 20, 10}},                                      // touching: joined
        {{0, 0, 4, 4}, {100, 0, 104, 4}, {200, 0, 204, 4}, {300, 0, 304, 4}, {400, 0, 404, 4}, {0, 300, 4, 304},
         {100, 300, 104, 304}, {0, 600, 4, 604}},                               // too many: joined down to four
        {{0, 0, 50, 50}, {40, 40, 100, 100}, {90, 0, 100, 45}, {0, 90, 45, 100}},  // chains of overlaps
    };
    for (const auto& boxes : cases) {
        const auto out = engine::gles::DisjointBoxes(boxes, 4, 64 * 64);
        EXPECT_LE(out.size(), 4u);
        for (std::size_t i = 0; i < out.size(); ++i)
            for (std::size_t j = i + 1; j < out.size(); ++j)
                EXPECT_TRUE(engine::gles::Intersect(out[i], out[j]).empty()) << i << " overlaps " << j;
        for (const PixelBox& b : boxes) {
            long long covered = 0;
            for (const PixelBox& o : out) covered += engine::gles::Area(engine::gles::Intersect(o, b));
            EXPECT_EQ(covered, engine::gles::Area(b)) << "a box is not covered";
        }
    }
}

// Draws the engine's frame once with damage redraw, then once whole (which
// also leaves the surface as a whole frame would), and returns both.
std::pair<engine::FrameImage, engine::FrameImage> BothWays(engine::DesktopWindow& window, engine::Engine& e) {
    engine::SceneRenderer& renderer = *window.renderer();
    renderer.SetSurfaceKeepsPixels(true);
    window.Render(e);
    engine::FrameImage damaged = window.ReadPixels();
    renderer.SetSurfaceKeepsPixels(false);
    window.Render(e);
    engine::FrameImage whole = window.ReadPixels();
    renderer.SetSurfaceKeepsPixels(true);
    return {std::move(damaged), std::move(whole)};
}

int DifferentPixels(const engine::FrameImage& a, const engine::FrameImage& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] == b.pixels[i] ? 0 : 1;
    return count;
}

TEST(DamageRedraw, HandMadeSceneMatchesWholeFrames) {
    render_test::OffscreenScene scene{96, 128};
    ASSERT_TRUE(scene.opened);
    engine::Engine& e = scene.engine;
    auto& camObject = e.CreateObject("Camera");
    auto& camera = camObject.AddComponent<engine::Camera>();
    camera.clearColor = {0.2f, 0.3f, 0.4f, 1};
    camObject.transform().localPosition = {0, 0, -10};
    auto& light = e.CreateObject("Light").AddComponent<engine::Light>();
    (void)light;

    auto stone = std::make_shared<engine::Material>("Stone", engine::ShaderKind::Gem, engine::Color{0.3f, 0.8f, 0.5f, 1});
    auto& mesh = e.CreateObject("Mesh");
    mesh.AddComponent<engine::MeshFilter>(content::MakeQuadMesh(2, 2));
    mesh.AddComponent<engine::MeshRenderer>(stone);

    auto texture = std::make_shared<engine::Texture2D>(8, 8, engine::Color32{200, 100, 50, 180});
    texture->SetPixel32(3, 3, {10, 250, 10, 255});
    texture->Apply();
    auto sprite = engine::MakeSprite(texture, "Dot", 8.0f);
    auto& still = e.CreateObject("Still");
    still.AddComponent<engine::SpriteRenderer>(sprite);
    still.transform().localPosition = {-2, 2, 0};
    auto& moving = e.CreateObject("Moving");
    moving.AddComponent<engine::SpriteRenderer>(sprite).sortingOrder = 1;

    auto& sparks = e.CreateObject("Sparks").AddComponent<engine::ParticleSystem>();
    sparks.startSize = 0.4f;
    sparks.startSpeed = 2.0f;
    sparks.rateOverTime = 30;

    engine::DrawList overlay;
    scene.window.SetOverlaySource([&overlay](engine::Engine&) { return &overlay; });
    for (int frame = 0; frame < 60; ++frame) {
        const float t = static_cast<float>(frame) / 10.0f;
        mesh.transform().localRotation = engine::Quaternion::Euler(0, 0, frame < 40 ? t * 30.0f : 0.0f);
        moving.transform().localPosition = {std::sin(t) * 3.0f, -2.0f, 0};
        if (frame == 20) texture->SetPixel32(5, 5, {255, 255, 255, 255}), texture->Apply();
        if (frame == 30) camObject.transform().localPosition = {0.5f, 0, -10};  // the camera moves: all again
        overlay.Clear();
        overlay.AddRect({4, 4, 20, 10}, {1, 1, 1, 0.8f});
        if (frame % 7 < 4) overlay.AddRect({40 + static_cast<float>(frame % 5), 100, 30, 12}, {1, 0.2f, 0.2f, 1});
        overlay.AddRect({60, 4, 30, 30}, {1, 1, 1, 0.5f}, texture, {70, 0, 10, 20});
        e.Step(1.0f / 60.0f);
        const auto [damaged, whole] = BothWays(scene.window, e);
        ASSERT_EQ(DifferentPixels(damaged, whole), 0) << "frame " << frame;
    }
    scene.window.SetOverlaySource(nullptr);
}

TEST(DamageRedraw, AnOrderOfTheGameMatchesWholeFrames) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    test_support::GameHarness harness;
    engine::Resources::SetFolder(JEWELRY_CONTENT_DATA);
    harness.AddScreens(content::RegisterScreens);
    engine::Engine& e = harness.engine();
    e.screen().width = 180;
    e.screen().height = 320;
    engine::DesktopWindow window;
    engine::WindowOptions options;
    options.width = 180;
    options.height = 320;
    options.offscreen = true;
    options.vsync = false;
    ASSERT_TRUE(window.Open(e, options).ok());
    e.SetRenderHook([&] { window.Render(e); });
    e.LoadScreen(content::kGameScreen);
    app::AutoplayBot bot(1, [](const app::AutoplayBot::OrderReport&, int) {});
    int compared = 0;
    long long redrawn = 0, frames = 0;
    for (int frame = 0; frame < 60 * 300 && bot.Tick(e); ++frame) {
        e.Step(test_support::GameHarness::kFrameSeconds);  // drawn with damage redraw
        redrawn += window.renderer()->stats().redrawnPixels;
        ++frames;
        // Every few frames the same frame whole beside it: the frames drawn
        // in between, each only where it changed, must add up to it. (The
        // frame is drawn again: the step may change the scene after its
        // drawing.)
        if (frame % 4 != 3) continue;
        const auto [damaged, whole] = BothWays(window, e);
        ASSERT_EQ(DifferentPixels(damaged, whole), 0) << "frame " << frame;
        ++compared;
    }
    EXPECT_EQ(bot.ordersPlayed(), 1);
    EXPECT_GT(compared, 300);
    // Most of the screen holds still most of the time.
    EXPECT_LT(static_cast<double>(redrawn) / static_cast<double>(frames * 180 * 320), 0.8);
    e.SetRenderHook(nullptr);
    window.Close();
    engine::Resources::SetFolder(engine::Resources::DefaultFolder);
}

}  // namespace
