// The desktop window keeps the last picture on a frame that ends in a screen
// load (DesktopWindow::Render): nothing is drawn or presented, the cameras
// still report the frame, and the new screen is drawn in the next frame.
#include <gtest/gtest.h>

#include "offscreen_window.h"
#include "platform/camera.h"

namespace {

using engine::Color32;

// Clears to a red that changes every frame, and asks for screen "B" in its
// `loadInFrame`-th Update.
class FrameColour : public engine::ComponentOf<FrameColour> {
public:
    int loadInFrame = 3;
    int frames = 0;
    engine::Camera* camera = nullptr;
    void Update() override {
        ++frames;
        camera->clearColor = {static_cast<float>(frames * 40) / 255.0f, 0, 0, 1};
        if (frames == loadInFrame) engine().LoadScreen("B");
    }
};

struct Counts {
    int postRendersA = 0;
};

engine::Camera& MainCamera(engine::Engine& e, engine::Color clear) {
    auto& o = e.CreateObject("Camera");
    o.tag = engine::Camera::MainCameraTag;
    auto& c = o.AddComponent<engine::Camera>();
    c.clearColor = clear;
    return c;
}

void AddScreens(engine::Engine& e, Counts& counts, int loadInFrame) {
    e.RegisterScreen("A", [&counts, loadInFrame](engine::Engine& engine) {
        engine::Camera& camera = MainCamera(engine, {0, 0, 0, 1});
        camera.onPostRender.Subscribe([&counts] { ++counts.postRendersA; });
        auto& colour = camera.gameObject().AddComponent<FrameColour>();
        colour.camera = &camera;
        colour.loadInFrame = loadInFrame;
    });
    e.RegisterScreen("B", [](engine::Engine& engine) { MainCamera(engine, {0, 0, 1, 1}); });
}

Color32 Red(int frame) { return {static_cast<std::uint8_t>(frame * 40), 0, 0, 255}; }
const Color32 kBlue{0, 0, 255, 255};

bool Same(Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST(HoldBeforeLoad, TheFrameThatLoadsShowsTheLastPictureOrItsOwn) {
    struct Case {
        const char* what;
        bool hold;
        int loadInFrame;
        Color32 shownAfterLoadFrame;
        bool held;
    };
    const Case cases[] = {
        {"held: the picture of the frame before stays", true, 3, Red(2), true},
        {"hold off: the frame draws its own picture", false, 3, Red(3), false},
        {"the first picture is never held", true, 1, Red(1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        render_test::OffscreenScene scene{32, 32};
        ASSERT_TRUE(scene.opened) << "no offscreen GL context";
        Counts counts;
        AddScreens(scene.engine, counts, c.loadInFrame);
        scene.engine.LoadScreen("A");
        scene.window.SetHoldBeforeLoads(c.hold);
        for (int frame = 1; frame <= c.loadInFrame; ++frame) {
            scene.engine.Step(1.0f / 60.0f);
            const bool loadFrame = frame == c.loadInFrame;
            EXPECT_EQ(scene.window.heldThisFrame(), loadFrame && c.held) << "frame " << frame;
            const Color32 shown = scene.window.ReadPixels().At(16, 16);
            EXPECT_TRUE(Same(shown, loadFrame ? c.shownAfterLoadFrame : Red(frame)))
                << "frame " << frame << ": " << int(shown.r) << " " << int(shown.g) << " " << int(shown.b);
            scene.window.Present();
            EXPECT_FALSE(scene.window.heldThisFrame());
        }
        // Every frame of screen A was reported drawn to its camera, held or not.
        EXPECT_EQ(counts.postRendersA, c.loadInFrame);
        scene.engine.Step(1.0f / 60.0f);
        EXPECT_FALSE(scene.window.heldThisFrame());
        EXPECT_TRUE(Same(scene.window.ReadPixels().At(16, 16), kBlue)) << "the new screen is drawn next frame";
        scene.window.Present();
    }
}

}  // namespace
