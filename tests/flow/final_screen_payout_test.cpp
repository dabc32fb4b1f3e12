// The final screen's payout survives leaving the screen without continue:
// it is kept in the store when the screen opens and credited once, at
// continue or at the next level start, whichever comes first.
#include <gtest/gtest.h>

#include <string>

#include "cutting/contour_picker_widget.h"
#include "flow/final_screen_controller.h"
#include "flow/game_controller.h"
#include "flow/money_progress.h"
#include "orders/pending_payout.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "player/user_data.h"
#include "tests/flow/flow_screen_fixture.h"
#include "tests/flow/game_screen_fixture.h"

namespace flow_test {
namespace {

using engine::GameObject;
using flow_screens_test::FakeRewardedButton;

ui::Button& AddButton(engine::Engine& e, const std::string& name, GameObject& parent) {
    GameObject& object = e.CreateObject(name, &parent.transform());
    object.AddComponent<ui::Image>();
    return object.AddComponent<ui::Button>();
}

// The final screen in the final group, its claim button carrying a
// rewarded-video button the test answers.
void AddFinalScreen(engine::Engine& e, GameController& gc) {
    GameObject& finalUI = *gc.finalObjects[0];
    auto& final = finalUI.AddComponent<FinalScreenController>();
    final.claimButton = &AddButton(e, "ClaimButton", finalUI);
    final.claimButton->gameObject().AddComponent<FakeRewardedButton>();
    final.continueButton = &AddButton(e, "ContinueButton", finalUI);
    final.moneyValue = &e.CreateObject("FinalMoney", &finalUI.transform()).AddComponent<ui::Text>();
    final.finalText = &e.CreateObject("FinalText", &finalUI.transform()).AddComponent<ui::Text>();
}

class FinalScreenPayoutTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        options.texts.push_back({"amazing", "Amazing!"});
        options.texts.push_back({"no_good", "Not quite"});
        options.extend = AddFinalScreen;
    }

    // The steps of this order earned `coins` more; the final step shows the
    // final screen.
    void OpenFinal(int coins, bool orderedContour) {
        MoneyProgress::moneyEarned = MoneyProgress::moneyEarned + coins;
        ContourPickerWidget::IsGoodResult = orderedContour;
        GameController::CurGemIndex = 0;
        gc().ShowAndHideObjects(gc().finalObjects);
        harness->Step();
        ASSERT_NE(Final(), nullptr);
    }
    FinalScreenController* Final() { return E().FindObjectOfType<FinalScreenController>(); }
    // The claim pressed and its ad answered with `granted`, in one frame.
    void ClaimAnswered(bool granted) {
        DuringFrame([this, granted] {
            Click("ClaimButton");
            Final()->claimButton->GetComponent<FakeRewardedButton>()->rewardReceived.Invoke(granted);
        });
    }
    // The game starts again in a new process on the same store.
    void NewStart() {
        harness->NewProcess();
        harness->Load(kGameScreen);
        ASSERT_TRUE(GameController::Instance);
    }
    int Money() { return UserData::Instance().GetMoney(); }
};

TEST_F(FinalScreenPayoutTest, TheOrderIsPaidOnceHoweverTheFinalScreenIsLeft) {
    enum class Leave { Continue, ClaimTripled, ProcessEnds, Restart, ContinueThenRestart, RestartThenProcessEnds };
    const struct {
        const char* name;
        bool orderedContour;
        Leave leave;
        int paid;  // of 47 coins earned
    } cases[] = {
        {"continue", true, Leave::Continue, 47},
        {"the claim's ad triples it", true, Leave::ClaimTripled, 141},
        {"the claim's ad triples a mismatched result", false, Leave::ClaimTripled, 114},
        {"the process ends on the final screen", true, Leave::ProcessEnds, 47},
        {"the process ends on a mismatched result", false, Leave::ProcessEnds, 38},
        {"restart on the final screen", true, Leave::Restart, 47},
        {"restart on a mismatched result", false, Leave::Restart, 38},
        {"continue, then restart", true, Leave::ContinueThenRestart, 47},
        {"restart, then the process ends", true, Leave::RestartThenProcessEnds, 47},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        UserData::Instance().SetMoney(5);
        LoadGame();
        OpenFinal(47, c.orderedContour);
        EXPECT_EQ(Money(), 5) << "nothing is credited while the final screen shows";
        EXPECT_EQ(PendingPayout::Amount(), c.orderedContour ? 47 : 38);
        EXPECT_EQ(UserData::Instance().GetLevel(), 2);

        switch (c.leave) {
            case Leave::Continue: ClickDuringFrame("ContinueButton"); break;
            case Leave::ClaimTripled: ClaimAnswered(true); break;
            case Leave::ProcessEnds: NewStart(); break;
            case Leave::Restart: ClickDuringFrame("RestartButton"); break;
            case Leave::ContinueThenRestart:
                ClickDuringFrame("ContinueButton");
                harness->Step();
                ClickDuringFrame("RestartButton");
                break;
            case Leave::RestartThenProcessEnds:
                ClickDuringFrame("RestartButton");
                harness->Step();
                NewStart();
                break;
        }
        harness->Step();
        EXPECT_EQ(Money(), 5 + c.paid);
        EXPECT_FALSE(PendingPayout::IsPending());
        EXPECT_EQ(MoneyProgress::moneyEarned, 0) << "the paid total is not carried into the next order";
        EXPECT_EQ(UserData::Instance().GetLevel(), 2) << "the next order is the one after the paid one";

        // A later start pays nothing more, and the next order shows and pays
        // only its own total.
        NewStart();
        EXPECT_EQ(Money(), 5 + c.paid);
        OpenFinal(10, true);
        EXPECT_EQ(Final()->moneyValue->text, "+10");
        ClickDuringFrame("ContinueButton");
        EXPECT_EQ(Money(), 5 + c.paid + 10);
    }
}

TEST_F(FinalScreenPayoutTest, ARestartInTheMiddleOfAnOrderKeepsItsEarnings) {
    LoadGame();
    MoneyProgress::moneyEarned = 20;
    ClickDuringFrame("RestartButton");
    harness->Step();
    EXPECT_EQ(MoneyProgress::moneyEarned, 20);
    EXPECT_EQ(UserData::Instance().GetMoney(), 0);
}

}  // namespace
}  // namespace flow_test
