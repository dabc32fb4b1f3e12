/*
 * Checks the harness with two counters that a component raises when it starts, one in process-wide
 * state and one in the store. Comparing them after a new process shows that only the first is
 * cleared, and a new install must then clear the second. A separate test follows the pointer
 * through press, move and release.
 */
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include "platform/prefs.h"

namespace test_support {
namespace {

// A process-wide counter of the kind game statics are, registered for reset.
int& LoadsThisProcess() {
    static engine::ProcessLocal<int> loads{0};
    return loads;
}

struct LoadCounter : engine::ComponentOf<LoadCounter> {
    void Start() override {
        ++LoadsThisProcess();
        engine::Prefs().SetInt("loads", engine::Prefs().GetInt("loads") + 1);
    }
};

void AddCountingScreen(engine::Engine& e) {
    e.RegisterScreen("Counting", [](engine::Engine& en) { en.CreateObject("counter").AddComponent<LoadCounter>(); });
}

TEST(GameHarness, NewProcessKeepsTheStoreAndNewInstallEmptiesIt) {
    GameHarness game;
    game.AddScreens(AddCountingScreen);
    game.Load("Counting");
    game.Load("Counting");
    EXPECT_EQ(LoadsThisProcess(), 2);
    EXPECT_EQ(engine::Prefs().GetInt("loads"), 2);

    game.NewProcess();
    EXPECT_EQ(LoadsThisProcess(), 0);
    game.Load("Counting");
    // One load after the restart: the process counter goes from 0 to 1 while the stored one
    // carries on from 2 to 3.
    EXPECT_EQ(LoadsThisProcess(), 1);
    EXPECT_EQ(engine::Prefs().GetInt("loads"), 3);

    game.NewInstall();
    EXPECT_FALSE(engine::Prefs().HasKey("loads"));
}

TEST(GameHarness, DragMovesThePointerHeldAndReleases) {
    GameHarness game;
    auto& in = game.engine().input();
    game.Press({100, 100});
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    game.MoveTo({200, 150});
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_FLOAT_EQ(in.mousePosition().x, 200);
    game.Release();
    EXPECT_TRUE(in.GetMouseButtonUp(0));
}

}  // namespace
}  // namespace test_support
