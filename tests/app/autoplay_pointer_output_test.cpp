// The autoplay bot's pointer output as the web page's touch replay uses it
// (a driver called before each frame, no settle frames): an output that hands
// the changes on to the engine's input plays the very order the bot plays on
// the input itself, and one that keeps them leaves the engine without a
// pointer while the presses and releases it got pair up.
#include <gtest/gtest.h>

#include <vector>

#include "app/autoplay.h"
#include "content/release_game/release_game.h"
#include "content/screens.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "tests/support/game_harness.h"

namespace app {
namespace {

struct Change {
    PointerChange kind;
    engine::Vector2 at;
};

struct Played {
    std::vector<AutoplayBot::OrderReport> reports;
    std::vector<Change> changes;  // what the output got
    bool engineSawPointer = false;
};

enum class Output { None, ToInput, Kept };

Played PlayOneOrder(Output kind, int frames) {
    test_support::GameHarness harness;
    engine::Resources::SetFolder(JEWELRY_CONTENT_DATA);
    harness.AddScreens(content::RegisterScreens);
    harness.Load(content::kGameScreen);
    engine::Engine& e = harness.engine();
    e.SetRenderHook([&e] { engine::Camera::RaisePostRenderAll(e); });
    Played run;
    AutoplayBot bot(1, [](const AutoplayBot::OrderReport&, int) {});
    if (kind != Output::None) {
        bot.SetPointerOutput([&run, &e, kind](engine::Vector2 at, PointerChange change) {
            run.changes.push_back({change, at});
            if (kind != Output::ToInput) return;
            if (change == PointerChange::Move) e.input().MovePointer(at);
            else e.input().SetPointer(at, change == PointerChange::Press);
        });
    }
    for (int frame = 0; frame < frames && bot.Tick(e); ++frame) {
        harness.Step();
        run.engineSawPointer = run.engineSawPointer || e.input().GetMouseButton(0) || e.input().GetMouseButtonUp(0);
    }
    run.reports = bot.reports();
    engine::Resources::SetFolder(engine::Resources::DefaultFolder);
    return run;
}

TEST(AutoplayPointerOutput, AnOutputThatFeedsTheInputPlaysTheSameOrder) {
    const Played direct = PlayOneOrder(Output::None, 60 * 120);
    const Played through = PlayOneOrder(Output::ToInput, 60 * 120);
    ASSERT_EQ(direct.reports.size(), 1u);
    ASSERT_EQ(through.reports.size(), 1u);
    EXPECT_EQ(AutoplayBot::FormatReport(through.reports[0], 1), AutoplayBot::FormatReport(direct.reports[0], 1));
    EXPECT_GT(through.changes.size(), 20u) << "the order's taps, cuts and rubbing went through the output";
}

TEST(AutoplayPointerOutput, AKeptOutputLeavesTheEngineWithoutAPointer) {
    const Played kept = PlayOneOrder(Output::Kept, 60 * 10);
    EXPECT_TRUE(kept.reports.empty()) << "no order can be played without the pointer";
    EXPECT_FALSE(kept.engineSawPointer);
    ASSERT_FALSE(kept.changes.empty()) << "the bot tried to take the order";
    // Presses and releases alternate, starting with a press: a replay of
    // them as touches never puts a finger down twice.
    bool down = false;
    for (const Change& c : kept.changes) {
        if (c.kind == PointerChange::Move) {
            EXPECT_TRUE(down) << "a move without a finger down";
            continue;
        }
        EXPECT_NE(c.kind == PointerChange::Press, down) << "press while down, or release while up";
        down = c.kind == PointerChange::Press;
    }
}

}  // namespace
}  // namespace app
