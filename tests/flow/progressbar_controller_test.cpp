// The step progress bar: a share of the slider per step, completed marks
// behind the step and the current mark on it.
#include <gtest/gtest.h>

#include "flow/game_controller.h"
#include "flow/progressbar_controller.h"
#include "tests/flow/game_screen_fixture.h"

namespace flow_test {
namespace {

class ProgressbarTest : public GameScreenTest {
protected:
    // The name of the mark in slot i, or "" for an empty slot.
    std::string MarkIn(int i) {
        engine::Transform& slot = *ProgressbarController::Instance->stepIcons[static_cast<std::size_t>(i)];
        return slot.childCount() == 1 ? slot.GetChild(0).gameObject().name
                                      : slot.childCount() == 0 ? "" : "<several>";
    }
};

TEST_F(ProgressbarTest, FollowsTheStepsOfTheOrder) {
    LoadGame();
    ASSERT_TRUE(ProgressbarController::Instance);
    EXPECT_FLOAT_EQ(ProgressbarController::Instance->slider->value(), 0.0f);
    EXPECT_EQ(MarkIn(0), "CurrentMark(Clone)");
    EXPECT_EQ(MarkIn(1), "");

    gc().InitSharpStep();
    EXPECT_FLOAT_EQ(ProgressbarController::Instance->slider->value(), 0.25f);
    EXPECT_EQ(MarkIn(0), "CompletedMark(Clone)");
    EXPECT_EQ(MarkIn(1), "CurrentMark(Clone)");
    EXPECT_EQ(MarkIn(2), "");

    gc().InitPolishStep();
    EXPECT_FLOAT_EQ(ProgressbarController::Instance->slider->value(), 0.5f);
    EXPECT_EQ(MarkIn(1), "CompletedMark(Clone)");
    EXPECT_EQ(MarkIn(2), "CurrentMark(Clone)");
    // Skipping the melting step: slot 3 becomes completed, slot 4 current.
    gc().InitInsertStep();
    EXPECT_FLOAT_EQ(ProgressbarController::Instance->slider->value(), 1.0f);
    EXPECT_EQ(MarkIn(3), "CompletedMark(Clone)");
    EXPECT_EQ(MarkIn(4), "CurrentMark(Clone)");
    EXPECT_EQ(MarkIn(5), "");
}

TEST_F(ProgressbarTest, HideHidesTheBarAndUpdatesWithoutOneDoNothing) {
    LoadGame();
    ProgressbarController::Hide();
    EXPECT_FALSE(ActiveSelf("ProgressBar"));
    ProgressbarController::Instance = nullptr;
    ProgressbarController::UpdateProgress();  // no bar: nothing to do
    ProgressbarController::Hide();
    SUCCEED();
}

}  // namespace
}  // namespace flow_test
