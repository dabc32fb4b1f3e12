/*
 * Checks how progress on a step is turned into coins, shown on the bar and added up over an order.
 * UpdateBar works out the step's coins from the progress and the multiplier, UpdateTotalMoney adds
 * them to a static total, and InitBar clears the step for the next one. The total therefore has to
 * be updated before InitBar. The step's coins live in the bar and go with its screen, while the
 * total lasts until ResetBar or a new process.
 */
#include "flow/money_progress.h"

#include <gtest/gtest.h>

#include "tests/flow/flow_screen_fixture.h"

namespace flow_screens_test {
namespace {

class MoneyProgressTest : public FlowScreenTest {
protected:
    // A money bar like the game screen's, built outside any screen.
    MoneyProgress& MakeBar() {
        engine::Transform& canvas = Canvas(E(), "Canvas");
        engine::GameObject& bar = UI(E(), "MoneyBar", canvas);
        auto& money = bar.AddComponent<MoneyProgress>();
        money.slider = &SliderObject(E(), "MoneySlider", bar.transform());
        // The placeholder text shows whether the bar really writes its label, even when the value
        // is 0.
        money.stepMoney = &Label(E(), "StepMoney", bar.transform(), "?");
        money.newMoney = &UI(E(), "NewMoney", bar.transform(), false);
        money.newMoneyText = &Label(E(), "NewMoneyText", money.newMoney->transform());
        money.animator = &AnimatorOn(*money.newMoney, {MoneyProgress::ShowNewValueTrigger});
        return money;
    }

    // Hides the pop-up and forgets its trigger, so the next update shows
    // whether it pops up again.
    static void ClearPopUp(MoneyProgress& bar) {
        bar.newMoney->SetActive(false);
        bar.newMoneyText->text = "";
        // No frame runs between the updates in the table test, so a trigger set by one step would
        // still read as set in the next.
        bar.animator->ResetTrigger(MoneyProgress::ShowNewValueTrigger);
    }
};

// stepCoins is the sum for the step so far, while popUp shows just the gain since the previous
// update.
struct BarStep {
    float value;
    int stepCoins;
    const char* stepText;
    const char* popUp;  // nullptr: no pop-up
};

struct BarCase {
    const char* name;
    int multiplier;
    std::vector<BarStep> steps;
};

// A full step is worth 20 coins times the multiplier. At multiplier 2, progress 0.33 gives 13.2,
// rounded up to 14; going on to 0.5 gains 0.17 * 40 = 6.8, shown as 7. The sum is 20 and not 14 +
// 7, because the gain is rounded apart from it. Reaching 1 shows no pop-up, even though coins are
// gained.
TEST_F(MoneyProgressTest, StepCoinsFollowProgressAndPopUpEachGain) {
    const std::vector<BarCase> cases = {
        {"cut at multiplier 1",
         1,
         {{0.5f, 10, "10", "+ 10"}, {0.75f, 15, "15", "+ 5"}, {1.2f, 20, "20", nullptr}}},
        {"same value again", 1, {{0.5f, 10, "10", "+ 10"}, {0.5f, 10, "10", nullptr}}},
        {"finished step at multiplier 2", 2, {{1.0f, 40, "40", nullptr}}},
        {"gains round up at multiplier 2", 2, {{0.33f, 14, "14", "+ 14"}, {0.5f, 20, "20", "+ 7"}}},
    };
    MoneyProgress& bar = MakeBar();
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        MoneyProgress::InitBar();
        // The multiplier is set after InitBar, which puts it back to 1.
        MoneyProgress::SetStepMultiplier(c.multiplier);
        for (const BarStep& step : c.steps) {
            SCOPED_TRACE(step.value);
            ClearPopUp(bar);
            MoneyProgress::UpdateBar(step.value);
            EXPECT_EQ(bar.moneyEarnedOnStep(), step.stepCoins);
            EXPECT_EQ(bar.stepMoney->text, step.stepText);
            // Progress is capped at 1, so 1.2 fills the bar and pays 20 coins, not 24.
            EXPECT_FLOAT_EQ(MoneyProgress::GetBarValue(), std::min(step.value, 1.0f));
            EXPECT_FLOAT_EQ(bar.slider->value(), std::min(step.value, 1.0f));
            if (step.popUp) {
                EXPECT_TRUE(bar.newMoney->activeSelf());
                EXPECT_EQ(bar.newMoneyText->text, step.popUp);
                EXPECT_TRUE(bar.animator->GetBool(MoneyProgress::ShowNewValueTrigger));
            } else {
                EXPECT_FALSE(bar.newMoney->activeSelf());
                EXPECT_FALSE(bar.animator->GetBool(MoneyProgress::ShowNewValueTrigger));
            }
        }
    }
}

TEST_F(MoneyProgressTest, InitBarStartsAStepAfresh) {
    MoneyProgress& bar = MakeBar();
    MoneyProgress::SetStepMultiplier(3);
    MoneyProgress::UpdateBar(0.5f);
    // Hiding makes the bar's object inactive, so InitBar must still reach an inactive bar to show
    // it again.
    MoneyProgress::Hide();
    ASSERT_FALSE(bar.gameObject().activeSelf());

    MoneyProgress::InitBar();
    EXPECT_TRUE(bar.gameObject().activeSelf());
    EXPECT_FALSE(bar.newMoney->activeSelf());
    EXPECT_EQ(bar.moneyEarnedOnStep(), 0);
    EXPECT_EQ(bar.stepMoney->text, "0");
    EXPECT_FLOAT_EQ(MoneyProgress::GetBarValue(), 0);
    EXPECT_EQ(bar.multiplier(), 1);
    MoneyProgress::UpdateBar(1);
    // Had the multiplier of 3 survived InitBar, this would be three times the price.
    EXPECT_EQ(bar.moneyEarnedOnStep(), MoneyProgress::StepPrice);
}

TEST_F(MoneyProgressTest, StepEndsAddToTheTotalUntilResetBar) {
    MakeBar();
    MoneyProgress::InitBar();
    MoneyProgress::UpdateBar(0.5f);
    // The 10 coins of the half-done step are banked here, before the next InitBar sets the step's
    // coins to 0.
    MoneyProgress::UpdateTotalMoney();
    MoneyProgress::InitBar();
    MoneyProgress::SetStepMultiplier(2);
    MoneyProgress::UpdateBar(1);
    MoneyProgress::UpdateTotalMoney();
    EXPECT_EQ(MoneyProgress::moneyEarned, 10 + 40);
    MoneyProgress::MultiplyTotalMoney(3);
    // The multiplier applies to the whole total, (10 + 40) * 3, and the result is stored.
    EXPECT_EQ(MoneyProgress::moneyEarned, 150);
    MoneyProgress::ResetBar();
    EXPECT_EQ(MoneyProgress::moneyEarned, 0);
    EXPECT_EQ(MoneyProgress::Instance->moneyEarnedOnStep(), 0);
}

TEST_F(MoneyProgressTest, TheTotalOutlivesTheScreenButNotTheProcess) {
    RegisterGameScreen([](engine::Engine& e) {
        engine::Transform& canvas = Canvas(e, "Canvas");
        // No labels, slider or animator are wired up, so the calls below also rely on the bar
        // working without them.
        UI(e, "MoneyBar", canvas).AddComponent<MoneyProgress>();
    });
    harness->Load(kGameScreen);
    MoneyProgress::UpdateBar(0.75f);
    MoneyProgress::UpdateTotalMoney();
    harness->Load(kGameScreen);  // a restart of the order
    ASSERT_TRUE(MoneyProgress::Instance);
    // The second load built a new bar, and Instance now refers to that one, with no coins on its
    // step.
    EXPECT_EQ(MoneyProgress::Instance->moneyEarnedOnStep(), 0);
    EXPECT_EQ(MoneyProgress::moneyEarned, 15);
    harness->NewProcess();
    EXPECT_EQ(MoneyProgress::moneyEarned, 0);
}

TEST_F(MoneyProgressTest, WithoutABarOnlyTheTotalWorks) {
    MoneyProgress::moneyEarned = 47;
    MoneyProgress::InitBar();
    MoneyProgress::UpdateBar(0.5f);
    MoneyProgress::SetStepMultiplier(2);
    // With no bar there are no step coins to add, so the total stays at 47.
    MoneyProgress::UpdateTotalMoney();
    MoneyProgress::Hide();
    EXPECT_EQ(MoneyProgress::GetBarValue(), 0);
    EXPECT_EQ(MoneyProgress::moneyEarned, 47);
    MoneyProgress::ResetBar();
    EXPECT_EQ(MoneyProgress::moneyEarned, 0);
}

// 47 * 0.8 = 37.6 becomes 38, and 1 pays 1 rather than nothing. Whole results must stay as they
// are: 50 gives 40, which a product a hair above 40 would turn into 41 when rounded up.
TEST(MoneyProgressSettle, MismatchPaysEightyPercentRoundedUp) {
    struct Case {
        int total;
        bool good;
        int settled;
    };
    const Case cases[] = {
        {47, true, 47}, {47, false, 38}, {50, false, 40}, {60, false, 48}, {1, false, 1},
        {0, false, 0},  {5, false, 4},   {151, false, 121}, {-10, false, -8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.total << (c.good ? " good" : " mismatch"));
        EXPECT_EQ(MoneyProgress::SettleTotal(c.total, c.good), c.settled);
    }
}

TEST_F(MoneyProgressTest, GetMoneyEarnedTotalSettlesAndKeepsTheTotal) {
    MoneyProgress::moneyEarned = 47;
    EXPECT_EQ(MoneyProgress::GetMoneyEarnedTotal(true), 47);
    EXPECT_EQ(MoneyProgress::GetMoneyEarnedTotal(false), 38);
    // The settled amount replaces the total, so another mismatch call would start from 38 and cut
    // it again. The matching call has to come first in this test, as it leaves 47 untouched.
    EXPECT_EQ(MoneyProgress::moneyEarned, 38);
}

}  // namespace
}  // namespace flow_screens_test
