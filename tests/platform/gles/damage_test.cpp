// Damage-region redraw: which boxes of the screen a change of the frame's
// draws reaches, and whether frames drawn only there are, pixel for pixel,
// the frames drawn whole (a hand-made scene with every kind of draw, and a
// whole order of the game played by the bot).
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "app/autoplay.h"
#include "content/release_game/release_game.h"
#include "content/screens.h"
#include "content/showcase/shapes.h"
#include "offscreen_window.h"
#include "platform/camera.h"
#include "platform/gles/damage.h"
#include "platform/gles/draw_record.h"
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

// Each draw of a record as (value, box, the pixels it paints opaquely).
struct Draw {
    int value;
    PixelBox box;
    PixelBox cover{};
};
// Builds a record through the same sequence a renderer would use: Begin, the bytes that identify
// the draw, then End with the box it reaches and the part it covers opaquely. An empty cover means
// the draw hides nothing.
FrameRecord RecordOf(const std::vector<Draw>& draws) {
    FrameRecord r;
    for (const Draw& d : draws) {
        r.Begin();
        r.Add(d.value);
        r.End(d.box, d.cover);
    }
    return r;
}

// Pixels lying in two boxes count twice. The damage tests rely on this: a 10 by 10 draw changed in
// place gives its old and its new box, so 200.
long long TotalArea(const std::vector<PixelBox>& boxes) {
    long long area = 0;
    for (const PixelBox& b : boxes) area += engine::gles::Area(b);
    return area;
}

// Starts from an empty box, which Union must ignore. Otherwise a box away from the origin would be
// stretched back to it, and no damage at all wouldn't compare equal to {}.
PixelBox Bounding(const std::vector<PixelBox>& boxes) {
    PixelBox all;
    for (const PixelBox& b : boxes) all = engine::gles::Union(all, b);
    return all;
}

// A draw counts as unchanged when both its value and its box match and it keeps its order among
// the others. Adding or removing one in the middle must not damage those after it, although their
// indexes shift. A swap damages both, and an empty last frame damages the whole screen.
TEST(FrameRecord, DamageCoversExactlyTheDrawsThatDiffer) {
    const PixelBox screen{0, 0, 100, 100};
    const PixelBox a{0, 0, 10, 10}, b{50, 50, 60, 60}, c{80, 0, 90, 10}, moved{20, 20, 30, 30};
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
        {"two draws swap places", {{1, a}, {2, b}}, {{2, b}, {1, a}}, engine::gles::Union(a, b)},
        {"the same value in another box", {{1, a}}, {{1, c}}, engine::gles::Union(a, c)},
    };
    for (const Case& t : cases) {
        const auto damage = FrameRecord::Damage(RecordOf(t.before), RecordOf(t.after), screen);
        // The bounding box is compared, so the test doesn't depend on how the damage is split into
        // boxes or on whether a box is listed twice.
        EXPECT_EQ(Bounding(damage), t.expected) << t.what;
    }
}

// Damage may be cut away where a later draw, the same in both frames, paints opaquely over it. All
// parts of that matter: a cover drawn before the change, one that changed itself, or one not
// marked opaque leaves the damage in place.
TEST(FrameRecord, DamageUnderAnUnchangedOpaqueDrawIsLeftOut) {
    const PixelBox screen{0, 0, 100, 100};
    const PixelBox a{10, 10, 20, 20}, b{30, 30, 40, 40};
    const PixelBox panel{0, 0, 50, 50};      // covers a and b
    // It covers columns up to 15, so of a the box {15, 10, 20, 20} remains: 5 by 10 pixels,
    // counted for the old and the new draw, makes 100.
    const PixelBox half{0, 0, 15, 100};      // covers the left half of a
    // The box and the opaque part are the same here. A change of this draw damages the whole panel
    // twice, 2 * 2500, on top of the 200 for a, which it can no longer hide.
    const Draw cover{7, panel, panel};
    struct Case {
        const char* what;
        std::vector<Draw> before, after;
        PixelBox expected;  // bounding box of the damage
        long long area;     // pixels of the damage
    };
    const Case cases[] = {
        {"a change under the cover", {{1, a}, cover}, {{2, a}, cover}, {}, 0},
        {"a move under the cover", {{1, a}, cover}, {{1, b}, cover}, {}, 0},
        {"a draw added under it", {cover}, {{1, a}, cover}, {}, 0},
        {"a draw taken away under it", {{1, a}, {2, b}, cover}, {{1, a}, cover}, {}, 0},
        {"a change half under it", {{1, a}, {7, half, half}}, {{2, a}, {7, half, half}}, {15, 10, 20, 20}, 100},
        {"a change two draws under a cover",
         {{1, a}, {3, b}, cover}, {{2, a}, {3, b}, cover}, {}, 0},
        {"the cover comes before the change", {cover, {1, a}}, {cover, {2, a}}, a, 200},
        {"the cover changes", {{1, a}, cover}, {{2, a}, {8, panel, panel}}, panel, 200 + 2 * 2500},
        {"the cover goes", {{1, a}, cover}, {{1, a}}, panel, 2500},
        {"the cover moves off", {{1, a}, cover}, {{1, a}, {7, b, b}}, panel, 2500 + 100},
        {"a draw not painting opaquely hides nothing", {{1, a}, {7, panel}}, {{2, a}, {7, panel}}, a, 200},
        {"a change over the cover, under a later one",
         {cover, {1, a}, {9, a, a}}, {cover, {2, a}, {9, a, a}}, {}, 0},
    };
    for (const Case& t : cases) {
        const auto damage = FrameRecord::Damage(RecordOf(t.before), RecordOf(t.after), screen);
        EXPECT_EQ(Bounding(damage), t.expected) << t.what;
        // The area catches what the bounding box can't: a hidden box left in the list, or a cut
        // that took away too little within the same outline.
        EXPECT_EQ(TotalArea(damage), t.area) << t.what;
    }
}

TEST(FrameRecord, ADrawInPartsDamagesOnlyItsParts) {
    const PixelBox screen{0, 0, 100, 100};
    const PixelBox left{0, 0, 10, 10}, right{90, 90, 100, 100}, moved{80, 90, 90, 100}, middle{40, 40, 50, 50};
    // The first draw stays the same in every record and sits in the middle of the screen. The
    // second is made of parts in far corners, so one box around them would include the first.
    auto record = [&](int value, std::vector<PixelBox> parts) {
        FrameRecord r;
        r.Begin();
        r.Add(1);
        r.End(middle);
        r.Begin();
        r.Add(value);
        r.EndParts(parts);
        return r;
    };
    struct Case {
        const char* what;
        FrameRecord before, after;
        long long area;  // pixels of the damage: the parts, not the box around them
    };
    // A changed draw damages all its old and new parts, including those that didn't move. With one
    // part gone that is two old and one new, 3 * 100. A change of the parts alone counts as much
    // as a change of the value.
    const Case cases[] = {
        {"the same", record(2, {left, right}), record(2, {left, right}), 0},
        {"a part moves", record(2, {left, right}), record(3, {left, moved}), 4 * 100},
        {"a part goes", record(2, {left, right}), record(3, {left}), 3 * 100},
        {"the same bytes in other parts", record(2, {left, right}), record(2, {left, moved}), 4 * 100},
    };
    for (const Case& t : cases) {
        const auto damage = FrameRecord::Damage(t.before, t.after, screen);
        EXPECT_EQ(TotalArea(damage), t.area) << t.what;
        // No damage may touch the middle draw, which shows that the parts were kept apart and not
        // joined into one box.
        for (const PixelBox& b : damage) EXPECT_TRUE(engine::gles::Intersect(b, middle).empty()) << t.what;
    }
}

// Three checks together prove the result exact: the pieces have the right total area, lie inside
// the box but outside the cut, and don't overlap each other.
TEST(PixelBoxes, SubtractLeavesExactlyThePixelsOutsideTheCut) {
    const PixelBox a{10, 10, 30, 40};
    // The cuts miss the box, swallow it, lie within it, cross it both ways, take a corner, shave
    // one row, or are empty.
    const PixelBox cuts[] = {{0, 0, 5, 5},     {0, 0, 100, 100}, {15, 15, 20, 20}, {0, 20, 100, 25},
                             {20, 0, 25, 100}, {25, 35, 60, 60}, {10, 10, 30, 11}, {}};
    for (const PixelBox& cut : cuts) {
        std::vector<PixelBox> out;
        engine::gles::Subtract(a, cut, out);
        // A cut wholly inside needs the most pieces, one for each side. For {15, 15, 20, 20} they
        // add up to 600 - 25 = 575 pixels.
        EXPECT_LE(out.size(), 4u);
        EXPECT_EQ(TotalArea(out), engine::gles::Area(a) - engine::gles::Area(engine::gles::Intersect(a, cut)));
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_FALSE(out[i].empty());
            EXPECT_EQ(engine::gles::Intersect(out[i], a), out[i]) << "outside the box";
            EXPECT_TRUE(engine::gles::Intersect(out[i], cut).empty()) << "inside the cut";
            for (std::size_t j = i + 1; j < out.size(); ++j)
                EXPECT_TRUE(engine::gles::Intersect(out[i], out[j]).empty()) << "pieces overlap";
        }
    }
}

TEST(PixelBoxes, InnerBoxHoldsThePixelsWhoseCentresAreInside) {
    using engine::Vector2;
    const PixelBox screen{0, 0, 100, 100};
    struct Case {
        const char* what;
        // The corners go round the outline in either direction. A turned, crossed or zero-width
        // shape gives an empty box, which for an opaque cover means that it hides nothing.
        std::array<Vector2, 4> corners;
        PixelBox clip, expected;
    };
    const Case cases[] = {
        {"whole pixels", {{{10, 20}, {30, 20}, {30, 40}, {10, 40}}}, screen, {10, 20, 30, 40}},
        {"the other way round", {{{10, 20}, {10, 40}, {30, 40}, {30, 20}}}, screen, {10, 20, 30, 40}},
        {"half pixels: centres on the edge are out", {{{10.5f, 20.5f}, {30.5f, 20.5f}, {30.5f, 40.5f}, {10.5f, 40.5f}}},
         screen, {11, 21, 30, 40}},
        {"centres a hair inside are out too", {{{10.49f, 20}, {30.51f, 20}, {30.51f, 40}, {10.49f, 40}}}, screen,
         {11, 20, 30, 40}},
        {"clipped", {{{-10, -10}, {200, -10}, {200, 50}, {-10, 50}}}, {0, 0, 100, 30}, {0, 0, 100, 30}},
        {"turned a little", {{{10, 20}, {30, 21}, {29, 41}, {9, 40}}}, screen, {}},
        {"a bow tie", {{{10, 20}, {30, 40}, {30, 20}, {10, 40}}}, screen, {}},
        {"no width", {{{10, 20}, {10, 20}, {10, 40}, {10, 40}}}, screen, {}},
        {"thinner than a pixel, over a column of centres", {{{10.2f, 20}, {10.8f, 20}, {10.8f, 40}, {10.2f, 40}}},
         screen, {10, 20, 11, 40}},
        {"thinner than a pixel, between centres", {{{10.6f, 20}, {11.4f, 20}, {11.4f, 40}, {10.6f, 40}}}, screen, {}},
    };
    for (const Case& t : cases) EXPECT_EQ(engine::gles::InnerBox(t.corners, t.clip), t.expected) << t.what;
}

TEST(DisjointBoxes, CoverEveryBoxWithoutOverlapAndWithinTheLimit) {
    // Joining two boxes can make the result overlap a third that was clear of both, so the chained
    // case needs the joining repeated. There the first two already grow to {0, 0, 100, 100}, which
    // swallows the rest.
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
        // The results don't overlap, so summing their shares of b counts each pixel once, and the
        // sum equals the area of b just when b is fully covered, be it by one box or several.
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
    // The damaged frame has to come first, while the surface still holds the earlier frame it
    // builds on. Drawn after the whole one, it would start from correct pixels and a missed region
    // wouldn't show.
    engine::SceneRenderer& renderer = *window.renderer();
    renderer.SetSurfaceKeepsPixels(true);
    window.Render(e);
    engine::FrameImage damaged = window.ReadPixels();
    renderer.SetSurfaceKeepsPixels(false);
    window.Render(e);
    engine::FrameImage whole = window.ReadPixels();
    // Damage redraw is left on, so frames drawn by the caller afterwards build on the whole frame
    // just made.
    renderer.SetSurfaceKeepsPixels(true);
    return {std::move(damaged), std::move(whole)};
}

// The comparison is exact, with no tolerance for colour. It walks the pixels of a, so b must be at
// least as large.
int DifferentPixels(const engine::FrameImage& a, const engine::FrameImage& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] == b.pixels[i] ? 0 : 1;
    return count;
}

// Combines a lit mesh, sprites, particles and overlay rectangles that move, stop, appear and
// vanish at different rhythms, so that many combinations of changed and unchanged draws come up
// within 60 frames.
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
    // A second system with its own material, born and dying at another rate:
    // particles of the two systems must never be taken for each other.
    auto& glow = e.CreateObject("Glow").AddComponent<engine::ParticleSystem>();
    glow.material = std::make_shared<engine::Material>("Glow", engine::ShaderKind::Particle, engine::Color{1, 0.8f, 0.3f, 1});
    glow.material->blend = engine::BlendMode::Additive;
    glow.material->mainTexture = texture;
    glow.startSize = 0.8f;
    glow.startSpeed = 1.0f;
    glow.startLifetime = {0.3f, 0.9f};
    glow.rateOverTime = 12;
    glow.transform().localPosition = {1, 1, 0};

    // Opaque panels over the moving things, now and then (what they paint
    // over is left out of the damage, until they go).
    auto opaque = std::make_shared<engine::Texture2D>(4, 4, engine::Color32{90, 160, 220, 255});
    opaque->SetPixel32(1, 2, {250, 30, 30, 255});
    opaque->Apply();

    // The window's callback refers to this list, which is destroyed before the window inside
    // scene. That is why the source is taken out at the end of the test.
    engine::DrawList overlay;
    scene.window.SetOverlaySource([&overlay](engine::Engine&) { return &overlay; });
    for (int frame = 0; frame < 60; ++frame) {
        const float t = static_cast<float>(frame) / 10.0f;
        // The mesh turns 3 degrees a frame up to frame 39 and is at rest from frame 40, so it is
        // tested both as a changing and as an unchanged draw.
        mesh.transform().localRotation = engine::Quaternion::Euler(0, 0, frame < 40 ? t * 30.0f : 0.0f);
        moving.transform().localPosition = {std::sin(t) * 3.0f, -2.0f, 0};
        // The texture object and the draws using it stay the same and just its pixels change, so
        // the damage has to notice the new content by itself.
        if (frame == 20) texture->SetPixel32(5, 5, {255, 255, 255, 255}), texture->Apply();
        if (frame == 30) camObject.transform().localPosition = {0.5f, 0, -10};  // the camera moves: all again
        // The list is filled afresh for each frame, so unchanged rectangles must be recognised by
        // their content.
        overlay.Clear();
        // The panel is away at frames 13, 26 and 39, which uncovers what moved beneath it. Its
        // height of 64.5 ends halfway through a row of pixels, where an opaque cover must not
        // claim too much.
        if (frame >= 10 && frame < 50 && frame % 13 != 0) overlay.AddRect({0, 0, 96, 64.5f}, {0.9f, 0.8f, 0.7f, 1});
        // It goes at frames 22, 33, 44 and 55, out of step with the panel above, so the two appear
        // together, singly and not at all. The left edge at 8.25 again falls within a pixel.
        if (frame >= 15 && frame % 11 != 0) overlay.AddRect({8.25f, 30, 80, 90}, {1, 1, 1, 1}, opaque);
        overlay.AddRect({4, 4, 20, 10}, {1, 1, 1, 0.8f});
        // Shown for four frames and gone for three, while its place shifts by one pixel in a cycle
        // of five, so it returns at different spots.
        if (frame % 7 < 4) overlay.AddRect({40 + static_cast<float>(frame % 5), 100, 30, 12}, {1, 0.2f, 0.2f, 1});
        overlay.AddRect({60, 4, 30, 30}, {1, 1, 1, 0.5f}, texture, {70, 0, 10, 20});
        e.Step(1.0f / 60.0f);
        const auto [damaged, whole] = BothWays(scene.window, e);
        // Stops at the first frame that differs, because later frames would build on it and say
        // nothing new.
        ASSERT_EQ(DifferentPixels(damaged, whole), 0) << "frame " << frame;
    }
    scene.window.SetOverlaySource(nullptr);
}

TEST(DamageRedraw, AnOrderOfTheGameMatchesWholeFrames) {
    // The video driver is read from the environment when SDL starts, so this has to come before
    // the window opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    test_support::GameHarness harness;
    engine::Resources::SetFolder(JEWELRY_CONTENT_DATA);
    harness.AddScreens(content::RegisterScreens);
    engine::Engine& e = harness.engine();
    // The engine's screen gets the same size as the window, so that layout and drawing agree.
    e.screen().width = 180;
    e.screen().height = 320;
    engine::DesktopWindow window;
    engine::WindowOptions options;
    options.width = 180;
    options.height = 320;
    options.offscreen = true;
    options.vsync = false;
    ASSERT_TRUE(window.Open(e, options).ok());
    // Drawing happens inside Step from here on, which is how the frames between comparisons are
    // made.
    e.SetRenderHook([&] { window.Render(e); });
    e.LoadScreen(content::kGameScreen);
    app::AutoplayBot bot(1, [](const app::AutoplayBot::OrderReport&, int) {});
    int compared = 0;
    long long redrawn = 0, frames = 0;
    // The loop ends when the bot's Tick returns false. The limit of 18000 frames keeps a stuck
    // game from running for ever, and the check on ordersPlayed then reports it.
    for (int frame = 0; frame < 60 * 300 && bot.Tick(e); ++frame) {
        e.Step(test_support::GameHarness::kFrameSeconds);  // drawn with damage redraw
        // Read straight after the step, before BothWays draws the frame twice more, so the sum
        // holds just the frames drawn by the hook.
        redrawn += window.renderer()->stats().redrawnPixels;
        ++frames;
        // Every few frames the same frame whole beside it: the frames drawn
        // in between, each only where it changed, must add up to it. (The
        // frame is drawn again: the step may change the scene after its
        // drawing.)
        if (frame % 4 != 3) continue;
        // Runs at frames 3, 7, 11 and so on. An error in any of the three frames drawn since the
        // last comparison is still on the surface unless something was drawn over it.
        const auto [damaged, whole] = BothWays(window, e);
        ASSERT_EQ(DifferentPixels(damaged, whole), 0) << "frame " << frame;
        ++compared;
    }
    EXPECT_EQ(bot.ordersPlayed(), 1);
    // Guards against passing with hardly anything compared: the 301st comparison comes at frame
    // 1203.
    EXPECT_GT(compared, 300);
    // Most of the screen holds still most of the time.
    EXPECT_LT(static_cast<double>(redrawn) / static_cast<double>(frames * 180 * 320), 0.8);
    // The hook refers to the window, which is closed next and destroyed before the harness that
    // owns the engine, so it is removed first.
    e.SetRenderHook(nullptr);
    window.Close();
    // The resource folder is shared by the whole process, so it is put back for the tests that
    // follow.
    engine::Resources::SetFolder(engine::Resources::DefaultFolder);
}

}  // namespace
