// The game screen contract: the controller that the contour picker and the
// polishing machine reach through IGameScreen is the live GameController.
#include "flow/game_screen.h"

#include <gtest/gtest.h>

#include <memory>

#include "flow/game_controller.h"
#include "platform/engine.h"
#include "platform/memory_prefs.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "platform/process_state.h"

namespace flow_test {
namespace {

class GameScreenContractTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registered screen is static state that outlives an engine, so one left by an earlier
        // test is dropped before the first expectation of null.
        engine::ProcessState::ResetAll();
        engine::Platform::Current().prefs = std::make_unique<engine::MemoryPreferences>();
        e = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        // The engine goes first, so components destroyed with it still find the process state and
        // preferences in place.
        e.reset();
        engine::ProcessState::ResetAll();
        engine::Platform::Current().prefs = nullptr;
    }
    // A controller that takes calls but starts no level.
    GameController& AddController(const char* name) {
        auto& controller = e->CreateObject(name).AddComponent<GameController>();
        // AddComponent has already registered the controller by now, so disabling it leaves it
        // reachable as the screen without a frame being run.
        controller.SetEnabled(false);
        return controller;
    }
    std::unique_ptr<engine::Engine> e;
};

TEST_F(GameScreenContractTest, TheFirstLiveControllerIsTheScreenUntilItIsDestroyed) {
    EXPECT_EQ(IGameScreen::Instance(), nullptr);
    GameController& first = AddController("First");
    EXPECT_EQ(IGameScreen::Instance(), &first);

    GameController& second = AddController("Second");
    EXPECT_EQ(IGameScreen::Instance(), &first);  // a later controller waits

    e->Destroy(first.gameObject());
    // The check comes after a full frame, so a destruction put off to the end of the frame has
    // taken effect.
    e->Step(1.0f / 60.0f);
    // The slot empties rather than passing to the waiting controller, which has to be registered
    // again by hand.
    EXPECT_EQ(IGameScreen::Instance(), nullptr);
    EXPECT_TRUE(IGameScreen::Register(second, second));
    EXPECT_EQ(IGameScreen::Instance(), &second);
}

TEST_F(GameScreenContractTest, ReadsAndCallsReachTheController) {
    GameController& controller = AddController("GameController");
    IGameScreen* screen = IGameScreen::Instance();
    ASSERT_EQ(screen, &controller);
    GameController::GemIndexToCheck = 2;
    EXPECT_EQ(screen->GetGemIndexToCheck(), 2);
    EXPECT_TRUE(screen->GetStoneMaterials().empty());  // no stone built
}

TEST_F(GameScreenContractTest, ANewProcessHasNoScreen) {
    AddController("GameController");
    ASSERT_NE(IGameScreen::Instance(), nullptr);
    // The controller's object still exists here, so the registration is cleared by the reset
    // itself and not by the object's destruction.
    engine::ProcessState::ResetAll();
    EXPECT_EQ(IGameScreen::Instance(), nullptr);
}

}  // namespace
}  // namespace flow_test
