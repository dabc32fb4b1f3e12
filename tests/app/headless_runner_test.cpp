/*
 * Runs the headless loop on a bare engine and checks how many frames it steps and what ends it:
 * the end of a pointer script, a bound in frames or seconds, or the game quitting. A probe
 * component records the pointer as game code sees it in each frame.
 */
#include "app/headless_runner.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine.h"

namespace app {
namespace {

// Records, for every frame, the pointer state the game saw.
struct PointerProbe : engine::ComponentOf<PointerProbe> {
    struct Seen {
        int frame;
        bool down, held, up;
        float x, y;
    };
    // Must be set before the first frame, as Update writes through it unchecked.
    std::vector<Seen>* log = nullptr;
    void Update() override {
        auto& in = engine().input();
        log->push_back({engine().frameCount(), in.GetMouseButtonDown(0), in.GetMouseButton(0),
                        in.GetMouseButtonUp(0), in.mousePosition().x, in.mousePosition().y});
    }
};

TEST(HeadlessRunner, PlaysAScriptFrameByFrameAndStopsAfterIt) {
    engine::Engine engine;
    std::vector<PointerProbe::Seen> seen;
    engine.CreateObject("probe").AddComponent<PointerProbe>().log = &seen;

    auto script = ParsePointerScript("press 10 20\nwait 2\nmove 30 40\nwait 0.05s\nrelease\n");
    ASSERT_TRUE(script) << script.error().message;
    RunSummary s = RunHeadless(engine, {{}, {}, 1.0 / 60.0}, *script);

    // press + 2 frames, move + 3 frames (0.05 s at 1/60 s), release + 1 last frame.
    ASSERT_EQ(s.frames, 6);
    // Frames 0 and 1 belong to the press, 2 to 4 to the move and 5 to the release; six frames of
    // 1/60 s make the 0.1 s below.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_TRUE(seen[0].down);
    EXPECT_TRUE(seen[1].held && !seen[1].down);
    EXPECT_FLOAT_EQ(seen[1].x, 10);
    EXPECT_FLOAT_EQ(seen[2].x, 30);
    EXPECT_FLOAT_EQ(seen[2].y, 40);
    EXPECT_TRUE(seen[4].held);
    EXPECT_TRUE(seen[5].up);
    EXPECT_NEAR(s.simulatedSeconds, 0.1, 1e-9);
}

TEST(HeadlessRunner, BoundsInFramesAndSeconds) {
    engine::Engine engine;
    EXPECT_EQ(RunHeadless(engine, {30, {}, 1.0 / 60.0}, {}).frames, 30);
    // One second in steps of 0.02 s is 50 frames; with no bound and no script, the next run ends
    // after 600.
    EXPECT_EQ(RunHeadless(engine, {{}, 1.0, 0.02}, {}).frames, 50);
    EXPECT_EQ(RunHeadless(engine, {{}, {}, 0.02}, {}).frames, 600);
    // The engine's clock runs on across the three runs: 0.5 + 1 + 12 = 13.5 s.
    EXPECT_NEAR(engine.time(), 30 / 60.0 + 1.0 + 12.0, 1e-3);
}

TEST(HeadlessRunner, StopsWhenTheGameQuits) {
    engine::Engine engine;
    int frames = 0;
    RunSummary s = RunHeadless(engine, {100, {}, 0.02}, {}, [&](engine::Engine& e) {
        // Quitting in the fifth call leaves four counted frames, far below the bound of 100.
        if (++frames == 5) e.Quit();
        return true;
    });
    EXPECT_TRUE(s.quit);
    EXPECT_EQ(s.frames, 4);
}

}  // namespace
}  // namespace app
