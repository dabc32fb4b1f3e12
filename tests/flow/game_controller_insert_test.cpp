// Insert and sell: the swipe into the ring, the connected stone, the done
// button, the sell step, the quality sliders, taking the cash once and the
// coin count-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/statistic_jewelry.h"
#include "flow/game_controller.h"
#include "flow/money_progress.h"
#include "platform/prefs.h"
#include "player/user_data.h"
#include "tests/flow/game_screen_fixture.h"

namespace flow_test {
namespace {

using Steps = GameController::Steps;
using SJ = StatisticJewelry;
using engine::Vector2;

class InsertStepTest : public GameScreenTest {
protected:
    // Loads the order and enters the insert step directly.
    void LoadToInsert() {
        LoadToSharp();
        gc().InitInsertStep();
        harness->Step();
    }
    // A drag from the middle of the screen by (dx, -down) pixels.
    void Swipe(float dx, float down) {
        // Screen y grows upwards, so a downward swipe lowers it: Swipe(0, 25) ends at (360, 615).
        // A negative down value drags up, so -60 ends at y = 700.
        const Vector2 from{360, 640};
        harness->Drag(from, {from.x + dx, from.y - down}, 6);
    }
};

TEST_F(InsertStepTest, EntryResetsTheStoneAndShowsTheRing) {
    options.stones[0].finalRotation = 30;
    LoadToSharp();
    gc().InitPolishStep();
    // Gives the stone a turn and scale that differ from the defaults, so the checks on them below
    // prove a reset.
    harness->StepSeconds(0.5f);  // the stone spins and is scaled up
    gc().InitInsertStep();
    EXPECT_EQ(gc().currentStep(), Steps::Insert);
    EXPECT_EQ(TextOf("Header"), "Insert");
    EXPECT_TRUE(ActiveSelf("InsertUI"));
    EXPECT_FALSE(gc().rotatePolish());
    EXPECT_TRUE(gc()._ring->activeSelf());
    EXPECT_TRUE(ActiveSelf("SwipeToInsertHint"));
    EXPECT_TRUE(gc().checkSwipeToInsert());
    const engine::Transform& stone = gc().stone->transform();
    EXPECT_EQ(stone.localPosition, (engine::Vector3{}));
    EXPECT_EQ(stone.localScale, (engine::Vector3{1, 1, 1}));
    EXPECT_NEAR(stone.localEulerAngles().y, 0, 1e-3f);
    // The animator is off until a swipe counts, so it cannot move the container before then.
    EXPECT_FALSE(gc().stoneContainerAnimator->enabled());
    EXPECT_EQ(gc().stoneSpawn->localPosition, (engine::Vector3{0, 2.9f, 0}));
    EXPECT_NEAR(gc().stoneSpawn->localEulerAngles().x, 30, 1e-3f);
    EXPECT_NEAR(gc().stoneSpawn->localEulerAngles().y, 30, 1e-3f);
    EXPECT_EQ(ReportCount(Flat(SJ::GroupInsertRing, SJ::InsertRingStarted)), 1);
}

// Only the downward distance matters, and exactly 25 is enough. A drag 300 pixels sideways and 25
// down counts, 24.5 down does not, and 60 pixels up never does, so the test is on direction and
// not on length.
TEST_F(InsertStepTest, OnlyADownwardSwipeOfTwentyFivePixelsCounts) {
    struct Row {
        float dx, down;
        bool counts;
    };
    for (const Row row : {Row{0, 24, false}, Row{0, 25, true}, Row{300, 25, true}, Row{-300, 24.5f, false},
                          Row{0, -60, false}, Row{0, 200, true}}) {
        SetUp();
        LoadToInsert();
        // Leaves only the reports that the swipe itself causes.
        recorder->Clear();
        Swipe(row.dx, row.down);
        EXPECT_EQ(!gc().checkSwipeToInsert(), row.counts) << "dx " << row.dx << " down " << row.down;
        EXPECT_EQ(ReportCount("{\"main\":{\"insert_start\":1}}"), row.counts ? 1 : 0);
        // An accepted swipe does three things together: it ends the check, reports the start and
        // switches the container's animator on.
        EXPECT_EQ(gc().stoneContainerAnimator->enabled(), row.counts);
    }
}

// A swipe that is too short must leave the flag set, or the player could not try again.
TEST_F(InsertStepTest, AShortSwipeLeavesTheCheckRunningForTheNextOne) {
    LoadToInsert();
    Swipe(0, 10);
    EXPECT_TRUE(gc().checkSwipeToInsert());
    Swipe(0, 30);
    EXPECT_FALSE(gc().checkSwipeToInsert());
}

TEST_F(InsertStepTest, TheCountedSwipeSetsTheStoneAndEndsTheIdleHint) {
    options.stones[0].finalRotation = 45;
    LoadToInsert();
    Swipe(0, 40);
    EXPECT_FALSE(gc().checkIdle());
    EXPECT_FALSE(ActiveSelf("SwipeToInsertHint"));
    EXPECT_FALSE(ActiveSelf("PolishShopBtn"));
    EXPECT_TRUE(gc().stoneContainerAnimator->enabled());
    EXPECT_TRUE(gc().stoneContainerAnimator->GetBool("Connect"));
    EXPECT_NEAR(gc().stone->transform().localEulerAngles().x, 45, 1e-3f);
    EXPECT_EQ(ReportCount("{\"New_progress\":{\"Level_1\":\"10_insert_start\"}}"), 1);

    // The check ended with the first swipe, so an equally long second one must not report another
    // start.
    Swipe(0, 40);  // accepted once
    EXPECT_EQ(ReportCount("{\"main\":{\"insert_start\":1}}"), 1);
    // The player does nothing for a long while, but checkIdle is off, so the hint has to stay
    // hidden.
    harness->StepSeconds(12);
    EXPECT_FALSE(ActiveSelf("SwipeToInsertHint"));
}

TEST_F(InsertStepTest, ConnectedStoneFillsTheBarAndShowsTheDoneButton) {
    LoadToInsert();
    Swipe(0, 40);
    // Called directly, so the test need not wait for the connect animation to play.
    gc().OnStoneAndRingConnected();
    EXPECT_TRUE(ActiveSelf("CfxRingConnection1"));
    EXPECT_TRUE(ActiveSelf("CfxRingConnection2"));
    EXPECT_TRUE(ActiveSelf("InsertGlowPS"));
    // Connecting the stone fills the step's bar to the full step price, but the coins join the
    // running total only when the done button is clicked.
    EXPECT_EQ(MoneyProgress::Instance->moneyEarnedOnStep(), MoneyProgress::StepPrice);
    EXPECT_EQ(ReportCount(Flat(SJ::GroupInsertRing, SJ::InsertRingFinished)), 1);
    ASSERT_TRUE(ActiveSelf("DoneButton"));

    const int before = MoneyProgress::moneyEarned;
    ASSERT_TRUE(Click("DoneButton"));
    // Locked after the first click, so the step's coins cannot be added twice.
    EXPECT_FALSE(gc().doneButton->interactable());
    EXPECT_EQ(MoneyProgress::moneyEarned, before + MoneyProgress::StepPrice);
    EXPECT_EQ(gc().currentStep(), Steps::Final);
    EXPECT_EQ(ReportCount("{\"main\":{\"insert_finish\":1}}"), 1);
    EXPECT_EQ(ReportCount("{\"New_progress\":{\"Level_1\":\"11_insert_finish\"}}"), 1);
}

// The coroutine switches steps between 1.45 s and 1.55 s. Until then the polish step stays
// current, and afterwards the decoration panel appears in place of the usual insert panel under
// the same header.
TEST_F(InsertStepTest, ComplexInsertWaitsThenShowsTheDecorationStep) {
    LoadToSharp();
    gc().InitPolishStep();
    gc().StartCoroutine(gc().InitComplexInsertStep());
    harness->StepSeconds(1.45f);
    EXPECT_EQ(gc().currentStep(), Steps::Polish);
    harness->StepSeconds(0.1f);
    EXPECT_EQ(gc().currentStep(), Steps::Insert);
    EXPECT_TRUE(ActiveSelf("DecorationUI"));
    EXPECT_FALSE(ActiveSelf("InsertUI"));
    EXPECT_EQ(TextOf("Header"), "Insert");
}

class SellStepTest : public GameScreenTest {};

// The sell step stores the saved stone plus one without wrapping; the wrap happens when the next
// order reads it. From stone 2 the preference becomes 3, and the following order uses stone 0.
TEST_F(SellStepTest, EntrySavesTheNextStoneAndWrapsPastTheCatalogue) {
    struct Row {
        int saved;      // the order's stone
        int nextOrder;  // the stone the next order uses
    };
    for (const Row row : {Row{0, 1}, Row{1, 2}, Row{2, 0}}) {  // stone 3 is the elite contour
        SetUp();
        // Written before loading, because the order picks its stone from this preference.
        engine::Prefs().SetInt(UserData::GemIndex, row.saved);
        LoadToSharp();
        ASSERT_EQ(GameController::CurGemIndex, row.saved);
        gc().InitSellStep();
        EXPECT_EQ(engine::Prefs().GetInt(UserData::GemIndex, -1), row.saved + 1);
        // The -1 shows that this order's stone has been dealt with, and a second entry must not
        // move the preference on again.
        EXPECT_EQ(GameController::CurGemIndex, -1);
        gc().InitSellStep();  // entered twice: the saved stone stays
        EXPECT_EQ(engine::Prefs().GetInt(UserData::GemIndex, -1), row.saved + 1);
        DuringFrame([&] { gc().Restart(); });
        harness->Step();  // the new order starts
        EXPECT_EQ(GameController::CurGemIndex, row.nextOrder);
    }
}

TEST_F(SellStepTest, EntryHidesTheControlsAndStartsTheSliders) {
    LoadToSharp();
    gc().InitSellStep();
    EXPECT_EQ(gc().currentStep(), Steps::Sell);
    EXPECT_TRUE(ActiveSelf("SellUI"));
    EXPECT_FALSE(ActiveSelf("Header"));
    EXPECT_FALSE(ActiveSelf("RestartButton"));
    EXPECT_FALSE(ActiveSelf("VibroButton"));
    EXPECT_FALSE(ActiveSelf("OrderContainer"));
    EXPECT_TRUE(ActiveSelf("ConfettiPS"));
    EXPECT_TRUE(ActiveSelf("GlowPS"));
    EXPECT_TRUE(gc().animateQuality());
    EXPECT_TRUE(gc().stoneContainerAnimator->GetBool("Rotate"));
    EXPECT_EQ(gc().stoneContainerAnimator->transform().localScale, (engine::Vector3{0.6f, 0.6f, 0.6f}));
    // Euler angles are read back in the range 0 to 360, so 345 is a tilt of -15 degrees.
    EXPECT_NEAR(gc().stoneRotation->localEulerAngles().x, 345, 1e-3f);
    EXPECT_EQ(ReportCount(Flat(SJ::GroupMain, SJ::FinishStepStart)), 1);
    EXPECT_EQ(ReportCount("{\"ap_finish_step\":1}"), 1);
}

// The time before the sell step counts towards t, so t is already 1.005 on entry and one frame
// takes the slider all the way. Full purity alone is worth 150; the other two qualities are still
// 0 and add nothing.
TEST_F(SellStepTest, FullPurityAfterTheWholeAnimationTimeIsWorthOneHundredFifty) {
    LoadToSharp();
    harness->StepSeconds(100.5f);  // t = 100.5 s x 0.01 >= 1
    gc().SetPurityQuality(1.0f);
    gc().InitSellStep();
    harness->Step();
    EXPECT_EQ(gc().purityQualitySlider->value(), 1.0f);
    EXPECT_EQ(gc().cutQualitySlider->value(), 0.0f);
    EXPECT_EQ(gc().colorQualitySlider->value(), 0.0f);
    auto label = [&](const char* slider) {
        // Each slider has its own child called Money, so the label is found by its path under the
        // panel, not by name alone.
        return Find("SellUI")->transform().Find(std::string(slider) + "/Money")->gameObject().GetComponent<ui::Text>()->text;
    };
    EXPECT_EQ(label("PurityQuality"), "100%");
    EXPECT_EQ(label("CutQuality"), "0%");
    EXPECT_EQ(TextOf("ButtonMoneyValue"), "150");
}

// Each frame moves a slider by t times the distance left. With t at 0 that is 0 x 0.5, so five
// frames leave both the slider and the amount at 0.
TEST_F(SellStepTest, SlidersCoverAShareOfTheRemainingDistanceEachFrame) {
    options.tune = [](GameController& g) { g._qualityAnimSpeed = 0.0f; };  // t stays 0: nothing moves
    LoadToSharp();
    gc().SetPurityQuality(0.5f);
    gc().InitSellStep();
    harness->Step(5);
    EXPECT_EQ(gc().purityQualitySlider->value(), 0.0f);
    EXPECT_EQ(TextOf("ButtonMoneyValue"), "0");
}

TEST_F(SellStepTest, TakingTheCashCountsUpAndReloads) {
    options.tune = [](GameController& g) { g._qualityAnimSpeed = 1000.0f; };  // the sliders arrive at once
    LoadToSharp();
    UserData::Instance().SetMoney(1000);
    // 0.635 x 150 = 95.25, and the fraction is dropped for display and payment alike.
    gc().SetPurityQuality(0.635f);  // 95.25 coins, shown as 95
    gc().InitSellStep();
    harness->Step(2);
    ASSERT_EQ(TextOf("ButtonMoneyValue"), "95");
    ASSERT_EQ(TextOf("MoneyText"), "1000");
    const int level = UserData::Instance().GetLevel();
    // This reference turns false when the old controller is destroyed, which is how the reload is
    // noticed; gc() then gives the new one.
    const engine::Ref<GameController> order = GameController::Instance;

    ASSERT_TRUE(Click("TakeCashButton"));
    EXPECT_EQ(gc().moneyToAdd(), 95);
    // The whole sum is saved at the click, and only the label takes several frames to catch up.
    EXPECT_EQ(UserData::Instance().GetMoney(), 1095);
    EXPECT_EQ(UserData::Instance().GetLevel(), level + 1);
    std::vector<std::string> shown{TextOf("MoneyText")};
    // The limit of 20 entries ends the loop if the label never reaches the total.
    while (shown.back() != "1095" && shown.size() < 20) {
        harness->Step();
        shown.push_back(TextOf("MoneyText"));
    }
    // The label climbs by 31, a third of 95 rounded down. A fourth full step would reach 1124, so
    // the last one adds just 2 and lands on 1095.
    EXPECT_EQ(shown, (std::vector<std::string>{"1031", "1062", "1093", "1095"}));
    EXPECT_EQ(ReportCount("AppMetrica.ReportEvent(\"ap_gameDeepGroup\",{\"ap_gameDeep\":1})"), 1);

    // 0.3 s and then 0.1 s more bracket the 0.35 s delay: the order still exists at the first
    // check and is gone by the second.
    harness->StepSeconds(0.3f);
    EXPECT_TRUE(order) << "reloaded too early";
    harness->StepSeconds(0.1f);
    EXPECT_FALSE(order) << "not reloaded 0.35 s after the count-up";
    EXPECT_EQ(gc().currentStep(), Steps::CharacterOrder);
}

TEST_F(SellStepTest, TheCashIsCreditedOncePerSellStep) {
    options.tune = [](GameController& g) { g._qualityAnimSpeed = 1000.0f; };
    LoadToSharp();
    UserData::Instance().SetMoney(10);
    gc().SetPurityQuality(1.0f);
    gc().InitSellStep();
    harness->Step(2);
    const int level = UserData::Instance().GetLevel();
    ASSERT_TRUE(Click("TakeCashButton"));
    EXPECT_FALSE(Click("TakeCashButton"));  // the button is no longer interactable
    // This call bypasses the button, so the method must itself refuse to pay twice. One payment
    // takes 10 coins to 160 and raises the level by one.
    gc().OnTakeCashButtonClick();           // nor does a second call pay again
    harness->Step();
    EXPECT_EQ(UserData::Instance().GetMoney(), 160);
    EXPECT_EQ(UserData::Instance().GetLevel(), level + 1);
    EXPECT_EQ(ReportCount("ap_gameDeepGroup"), 1);
}

// The payout is parsed from the button's label, so text that is not a number must leave the money
// at 10 and log an error.
TEST_F(SellStepTest, AnUnreadableAmountPaysNothingAndSaysSo) {
    LoadToSharp();
    UserData::Instance().SetMoney(10);
    gc().InitSellStep();
    gc().buttonMoneyValue->text = "lots";  // pressed before the next frame writes the amount again
    ASSERT_TRUE(Click("TakeCashButton"));
    EXPECT_EQ(UserData::Instance().GetMoney(), 10);
    EXPECT_TRUE(engine::Logger::Contains(engine::LogLevel::Error, "is not a coin amount"));
}

}  // namespace
}  // namespace flow_test
