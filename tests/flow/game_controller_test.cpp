// The game step machine: level start, transitions and entries, group
// switching, the buttons of no single step, restart, pause reporting, the
// idle hint and the vibration switch.
#include <gtest/gtest.h>

#include "analytics/statistic_jewelry.h"
#include "cutting/sharp_collisions.h"
#include "flow/game_controller.h"
#include "flow/money_progress.h"
#include "platform/mesh_renderer.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "player/user_data.h"
#include "tests/flow/game_screen_fixture.h"

namespace flow_test {
namespace {

using Steps = GameController::Steps;
using SJ = StatisticJewelry;

class GameControllerTest : public GameScreenTest {};

TEST_F(GameControllerTest, FreshInstallOpensTheOrderOfLevelOne) {
    LoadGame();
    EXPECT_EQ(gc().currentStep(), Steps::CharacterOrder);
    EXPECT_EQ(TextOf("Header"), "Order 1");
    EXPECT_TRUE(ActiveSelf("Header"));
    // The default of -5 can't be mistaken for a level, so a 1 here shows that starting the level
    // wrote the key itself.
    EXPECT_EQ(engine::Prefs().GetInt(UserData::CurrentLevel, -5), 1);

    EXPECT_TRUE(ActiveSelf("LightForCharacter"));
    EXPECT_FALSE(ActiveSelf("LightForOthers"));
    EXPECT_TRUE(ActiveSelf("OrderScreen"));
    EXPECT_TRUE(ActiveSelf("OrderExtra"));  // the stone build shows the first two order objects
    EXPECT_FALSE(ActiveSelf("SharpUI"));
    // The fixture builds this button active inside the inactive InsertUI. ActiveSelf reads the
    // object's own flag, so the hidden parent can't make the check pass by itself.
    EXPECT_FALSE(ActiveSelf("DoneButton"));  // hidden when the buttons are bound

    EXPECT_EQ(ReportCount(Flat(SJ::GroupMain, SJ::LevelStart)), 1);
    EXPECT_EQ(ReportCount(Flat(SJ::GroupGeneral, SJ::GeneralLevelStart)), 1);
    EXPECT_EQ(ReportCount("AppMetrica.ReportEvent(\"ap_newUsersGroup\",{\"ap_grind_step\":1})"), 1);
}

// A CurGemIndex of -1 leaves the choice to the saved index; in the other rows CurGemIndex wins
// over it. An index at or past the last contour turns into 0. With four contours, {1, 2} gives 1,
// while {3, 0} and {7, 1} both give 0.
TEST_F(GameControllerTest, StoneChoiceFollowsTheOrderAndWrapsBeforeTheEliteContour) {
    LoadGame();  // four contours: 0..2 are order stones, 3 is the elite one
    struct Row {
        int curGemIndex;
        int saved;
        int expected;
    };
    for (const Row row : {Row{-1, 2, 2}, Row{-1, 0, 0}, Row{1, 2, 1}, Row{2, 0, 2}, Row{3, 0, 0}, Row{7, 1, 0}}) {
        GameController::CurGemIndex = row.curGemIndex;
        UserData::Instance().SetGemIndex(row.saved);
        EXPECT_EQ(GameController::GetStoneIndex(), row.expected)
            << "CurGemIndex " << row.curGemIndex << ", saved " << row.saved;
    }
}

TEST_F(GameControllerTest, SavedGemIndexAtTheEliteContourStartsWithStoneZero) {
    // Written before LoadGame because the level start is what reads the saved index and corrects
    // it. Index 3 is the fourth contour, one past the last order stone, so the start falls back to
    // 0.
    engine::Prefs().SetInt(UserData::GemIndex, 3);
    LoadGame();
    EXPECT_EQ(GameController::CurGemIndex, 0);
    EXPECT_EQ(GameController::GemIndexToCheck, 0);
    EXPECT_EQ(gc().stone->name, "Stone_0(Clone)");
}

TEST_F(GameControllerTest, LevelStartBuildsTheHiddenStoneAndItsPreview) {
    engine::Prefs().SetInt(UserData::GemIndex, 2);
    LoadGame();
    ASSERT_TRUE(gc().stone);
    EXPECT_EQ(gc().stone->tag, "DirtyStone");
    EXPECT_FALSE(gc().stone->activeSelf());
    EXPECT_EQ(gc().stone->transform().parent(), &Find("StoneContainer")->transform().Find("StoneSpawn")->transform());
    ASSERT_TRUE(gc().stone->GetComponent<engine::MeshCollider>());
    EXPECT_TRUE(gc().stone->GetComponent<engine::MeshCollider>()->convex);
    EXPECT_EQ(gc().stoneReference->name, "Reference");
    EXPECT_EQ(gc().GetStoneReferenceClean()->name, "Inside");
    ASSERT_TRUE(gc()._cutCollider);
    EXPECT_EQ(gc()._cutCollider->gameObject().name, "CutCollider");
    EXPECT_EQ(GameController::CurGemIndex, 2);

    // The explosion now travels with the stone.
    EXPECT_EQ(gc().bigRocksExplosion->transform().parent(), &gc().stone->transform());
    EXPECT_FLOAT_EQ(gc().stoneContour->transform().localPosition.y, options.stones[2].contourY);
    EXPECT_EQ(gc().stoneContour->sprite->name, "Contour_2");
}

TEST_F(GameControllerTest, SharpEntrySetsUpTheCutStep) {
    LoadToSharp();
    EXPECT_EQ(gc().currentStep(), Steps::Sharp);
    EXPECT_EQ(TextOf("Header"), "Cut");
    EXPECT_FALSE(ActiveSelf("LightForCharacter"));
    EXPECT_TRUE(ActiveSelf("LightForOthers"));
    EXPECT_TRUE(ActiveSelf("SharpUI"));
    EXPECT_FALSE(ActiveSelf("OrderScreen"));
    EXPECT_FALSE(ActiveSelf("PolishShopBtn"));
    EXPECT_TRUE(gc().stone->activeSelf());
    EXPECT_TRUE(ActiveSelf("ScreenLineRenderer"));
    // The fixture fills this label with a question mark, so the 0 must have been written by the
    // controller.
    EXPECT_EQ(TextOf("CutProgressText"), "0");
    EXPECT_EQ(TextOf("OuterFigureName"), "Round 0");
    EXPECT_FLOAT_EQ(gc().stone->transform().localPosition.y, gc().initialStonePosY);
    const engine::Transform& cam = Find("Main Camera")->transform();
    EXPECT_EQ(cam.localPosition, gc()._cameraSharpPosition);
    EXPECT_NEAR(cam.localEulerAngles().x, 9.4f, 1e-3f);

    // The ring waits hidden; the order preview holds copies of stone and ring.
    ASSERT_TRUE(gc()._ring);
    EXPECT_FALSE(gc()._ring->activeSelf());
    EXPECT_EQ(gc()._ring->transform().parent(), &gc().ringSpawn->transform());
    EXPECT_EQ(gc().StonePreviewHolder->childCount(), 1);
    EXPECT_EQ(gc().RingPreviewHolder->childCount(), 1);
    // The two previews start the other way round in the fixture, the stone holder hidden and the
    // complex one shown, so the controller must have switched both flags.
    EXPECT_TRUE(ActiveSelf("StonePreviewHolder"));
    EXPECT_FALSE(ActiveSelf("ComplexClientOrderPreview"));
    EXPECT_EQ(ReportCount("progress_load_level_1"), 1);
}

TEST_F(GameControllerTest, PolishButtonLeadsToThePolishStepHalfASecondLater) {
    LoadToSharp();
    CutAtX(0.5f);
    ASSERT_TRUE(ActiveSelf("PolishButton"));
    ASSERT_TRUE(Click("PolishButton"));
    EXPECT_FALSE(gc().polishButton->interactable());
    EXPECT_FALSE(Click("PolishButton"));  // a second press is impossible
    EXPECT_EQ(ReportCount(Flat(SJ::GroupCutting, SJ::CuttingFinished)), 1);
    EXPECT_EQ(ReportCount("{\"main\":{\"cut_finish\":1}}"), 1);
    EXPECT_EQ(ReportCount("{\"New_progress\":{\"Level_1\":\"3_cut_finish\"}}"), 1);
    EXPECT_TRUE(ActiveSelf("BigRocksExplosion"));
    EXPECT_FALSE(ActiveSelf("StoneContour"));
    const int cutCoins = MoneyProgress::Instance->moneyEarnedOnStep();
    EXPECT_EQ(MoneyProgress::moneyEarned, cutCoins);

    // 0.45 s is just short of the half second and 0.55 s in total is just past it, so an entry
    // that comes too early fails as well as one that comes too late.
    harness->StepSeconds(0.45f);
    EXPECT_EQ(gc().currentStep(), Steps::Sharp);
    harness->StepSeconds(0.1f);
    EXPECT_EQ(gc().currentStep(), Steps::Polish);
    EXPECT_EQ(TextOf("Header"), "Polish");
    EXPECT_TRUE(ActiveSelf("PolishUI"));
    EXPECT_FALSE(ActiveSelf("SharpUI"));
    EXPECT_EQ(gc().background->sprite->name, "SecondBackground");
    EXPECT_EQ(Find("Main Camera")->transform().localPosition, gc()._cameraPolishPosition);
    EXPECT_TRUE(gc().rotatePolish());
    // The outer shell stops being drawn, and the reference inside it, which the template keeps
    // inactive, is switched on to be seen in its place.
    EXPECT_EQ(gc().stone->GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_EQ(gc().stone->transform().localScale, (engine::Vector3{1.5f, 1.5f, 1.5f}));
    EXPECT_TRUE(gc().stoneReference->activeSelf());
    EXPECT_FALSE(gc()._cutCollider->enabled());  // polishing rays must reach the stone
    auto colliders = gc().stoneReference->GetComponents<engine::MeshCollider>();
    ASSERT_EQ(colliders.size(), 1u);
    EXPECT_FALSE(colliders[0]->convex);
    EXPECT_EQ(ReportCount(Flat(SJ::GroupMain, SJ::PolishStepStart)), 1);
    EXPECT_EQ(ReportCount("{\"ap_polish_step\":1}"), 1);
}

TEST_F(GameControllerTest, PolishSpinTurnsTheStoneAboutItsUpAxis) {
    LoadToSharp();
    gc().InitPolishStep();
    const engine::Quaternion before = gc().stone->transform().rotation();
    // One second of turning makes the angle in degrees equal to the speed in degrees per second.
    // The margin of 2 leaves room for frame rounding.
    harness->StepSeconds(1.0f);
    const engine::Quaternion after = gc().stone->transform().rotation();
    const float turned = engine::Quaternion::Angle(before, after);
    EXPECT_NEAR(turned, gc().polishRotationSpeed, 2.0f);
}

TEST_F(GameControllerTest, DelayedEntriesWaitTheirTime) {
    struct Row {
        void (GameController::*invoke)();
        float delay;
        Steps reached;
    };
    for (const Row row : {Row{&GameController::InvokeInsertStep, 1.5f, Steps::Insert},
                          Row{&GameController::InvokeMeltingStep, 1.5f, Steps::Melting},
                          Row{&GameController::InvokeSellStep, 1.75f, Steps::Sell}}) {
        // A row ends in another step, so the next one needs a new game. The repeated SetUp drops
        // the old engine first, and LoadToSharp then loads the screen anew.
        SetUp();
        LoadToSharp();
        (gc().*row.invoke)();
        // Samples 0.05 s before and 0.05 s after the due time. For the insert step that is 1.45 s,
        // still Sharp, and 1.55 s, already Insert.
        harness->StepSeconds(row.delay - 0.05f);
        EXPECT_EQ(gc().currentStep(), Steps::Sharp) << static_cast<int>(row.reached);
        harness->StepSeconds(0.1f);
        EXPECT_EQ(gc().currentStep(), row.reached);
    }
}

TEST_F(GameControllerTest, InsertAndMeltingLeaveOnlyTheCleanStoneVisible) {
    LoadToSharp();
    gc().InvokeMeltingStep();
    // One frame after the call, long before the step itself changes, the dirt layer must already
    // have lost its renderer and filter, which leaves the clean stone under it as the visible one.
    harness->Step();
    EXPECT_EQ(gc().stoneReference->GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_EQ(gc().stoneReference->GetComponent<engine::MeshFilter>(), nullptr);
    EXPECT_NE(gc().GetStoneReferenceClean()->GetComponent<engine::MeshRenderer>(), nullptr);
    harness->StepSeconds(1.6f);
    EXPECT_EQ(TextOf("Header"), "Melt");
    EXPECT_FALSE(ActiveSelf("Background"));
    EXPECT_FALSE(ActiveSelf("StoneSpawn"));
    EXPECT_TRUE(ActiveSelf("MeltingUI"));
}

TEST_F(GameControllerTest, FinalEntryShowsTheOrderNumberWithoutASpace) {
    LoadToSharp();
    gc().InitFinalStep();
    EXPECT_EQ(gc().currentStep(), Steps::Final);
    EXPECT_EQ(TextOf("Header"), "Order#1");
    EXPECT_TRUE(ActiveSelf("LightForCharacter"));
    EXPECT_FALSE(ActiveSelf("StoneRotation"));
    EXPECT_TRUE(ActiveSelf("FinalUI"));
}

TEST_F(GameControllerTest, TheSellGroupStaysOnceShown) {
    LoadToSharp();
    gc().InitSellStep();
    EXPECT_TRUE(ActiveSelf("SellUI"));
    gc().InitFinalStep();
    EXPECT_TRUE(ActiveSelf("FinalUI"));
    // Entering a step hides the group shown before, as SharpUI proves below, but the sell group
    // stays on together with the final one.
    EXPECT_TRUE(ActiveSelf("SellUI"));
    EXPECT_FALSE(ActiveSelf("SharpUI"));
}

TEST_F(GameControllerTest, RestartSendsTheStepsRestartEventAndReloadsTheSameOrder) {
    struct Row {
        void (GameController::*enter)();
        const char* stepEvent;  // group/name, nullptr: none
        const char* group;
    };
    const Row rows[] = {
        {nullptr, nullptr, nullptr},  // CharacterOrder
        {&GameController::InitSharpStep, SJ::CuttingRestart, SJ::GroupCutting},
        {&GameController::InitPolishStep, SJ::PolishRestart, SJ::GroupPolish},
        {&GameController::InitMeltingStep, SJ::MeltingRestart, SJ::GroupMelting},
        {&GameController::InitInsertStep, SJ::InsertRingRestart, SJ::GroupInsertRing},
        {&GameController::InitSellStep, nullptr, nullptr},
        {&GameController::InitFinalStep, nullptr, nullptr},
    };
    for (const Row& row : rows) {
        SetUp();
        // Level 4 differs from the level 1 of a fresh install, so a restart that fell back to the
        // first order would be caught.
        engine::Prefs().SetInt(UserData::CurrentLevel, 4);
        engine::Prefs().SetInt(UserData::GemIndex, 1);
        LoadGame();
        if (row.enter) (gc().*row.enter)();
        const int stepBefore = gc().GetCurrentStep();
        // The Ref doesn't keep the controller alive: it turns false once the object is destroyed,
        // which is how the test tells a real reload from a controller that was merely reset.
        const engine::Ref<GameController> before = GameController::Instance;
        // Read after the load and the step entry, so the comparison covers the restart alone.
        const int savedGem = engine::Prefs().GetInt(UserData::GemIndex);
        recorder->Clear();

        // Restart is called from inside a frame, and the helper finishes that frame, so the screen
        // has been loaded again when the checks run.
        DuringFrame([&] { gc().Restart(); });
        std::vector<std::string> expected = {Flat(SJ::GroupMain, SJ::LevelReStart),
                                             Flat(SJ::GroupGeneral, SJ::GeneralLevelRestart)};
        if (row.stepEvent) expected.push_back(Flat(row.group, row.stepEvent));
        EXPECT_EQ(Reports(), expected) << "step " << stepBefore;

        ASSERT_TRUE(GameController::Instance);
        EXPECT_FALSE(before) << "the screen was not reloaded";
        EXPECT_EQ(engine::Prefs().GetInt(UserData::CurrentLevel), 4);
        EXPECT_EQ(engine::Prefs().GetInt(UserData::GemIndex), savedGem);
    }
}

TEST_F(GameControllerTest, RestartKeepsTheOrderTotal) {
    LoadToSharp();
    CutAtX(0.5f);
    ASSERT_TRUE(Click("PolishButton"));  // the cut step's coins go to the order total
    const int total = MoneyProgress::moneyEarned;
    ASSERT_GT(total, 0);
    ASSERT_TRUE(ClickDuringFrame("RestartButton"));
    harness->Step();  // the new order starts
    EXPECT_EQ(gc().currentStep(), Steps::CharacterOrder);
    // moneyEarned is static and so outlives the destroyed screen; the restart neither clears it
    // nor takes back the coins of the abandoned try.
    EXPECT_EQ(MoneyProgress::moneyEarned, total);
    // The restarted order adds to it.
    gc().InitSharpStep();
    // The same cut on the same stone earns the same coins. If the first try brought 30, the total
    // goes to 30 and then to 60.
    CutAtX(0.5f);
    ASSERT_TRUE(Click("PolishButton"));
    EXPECT_EQ(MoneyProgress::moneyEarned, 2 * total);
}

TEST_F(GameControllerTest, FailReplayReportsARestartAndReloads) {
    LoadToSharp();
    const engine::Ref<GameController> before = GameController::Instance;
    recorder->Clear();
    ASSERT_TRUE(ClickDuringFrame("FailReplayButton"));
    // Fewer events than Restart sends from the same step: neither the general event nor the
    // cutting one is in the list.
    EXPECT_EQ(Reports(), std::vector<std::string>{Flat(SJ::GroupMain, SJ::LevelReStart)});
    EXPECT_FALSE(before);
}

TEST_F(GameControllerTest, PausingAndResumingEachReportTheStepAsClosed) {
    LoadToSharp();
    recorder->Clear();
    E().SetPaused(true);
    E().SetPaused(false);
    const std::string closed = Flat(SJ::GroupCutting, SJ::CuttingAppClosed);
    const std::string general = Flat(SJ::GroupGeneral, SJ::GeneralLevelRestart);
    const std::string levels = "AppMetrica.ReportEvent(\"ap_sessionsGroup\",{\"ap_sessions_levels_session_1\":1})";
    EXPECT_EQ(Reports(), (std::vector<std::string>{general, closed, levels, general, closed, levels}));

    recorder->Clear();
    gc().InitSellStep();  // no group of its own
    // Entering the sell step may send reports of its own. Clearing again leaves just what Quit
    // sends for the comparison.
    recorder->Clear();
    E().Quit();
    EXPECT_EQ(Reports(), (std::vector<std::string>{general, levels}));
}

TEST_F(GameControllerTest, ToolChangeOnlyHidesTheToolTutorial) {
    LoadToSharp();
    gc().InitPolishStep();
    // The index makes no difference: a negative one, zero and seven all hide the tool tutorial and
    // leave the step as it is.
    for (int idx : {-1, 0, 7}) {
        gc().chooseToolTutor->SetActive(true);
        gc().OnPolishToolChanged(idx);
        EXPECT_FALSE(ActiveSelf("ChooseToolTutor"));
        EXPECT_EQ(gc().currentStep(), Steps::Polish);
        EXPECT_TRUE(ActiveSelf("PolishTutorial"));
    }
}

TEST_F(GameControllerTest, IdleHintAppearsAfterTheLimitAndThePressHidesIt) {
    LoadToSharp();
    // The limit lies between the two samples: hidden after 4.9 s, shown after 5.2 s. The frame
    // already played in LoadToSharp may count as idle time too, so the first sample needs a margin
    // larger than one frame.
    harness->StepSeconds(4.9f);
    EXPECT_FALSE(ActiveSelf("SwipeToInsertHint"));
    harness->StepSeconds(0.3f);
    EXPECT_TRUE(ActiveSelf("SwipeToInsertHint"));
    harness->StepSeconds(3.0f);
    EXPECT_TRUE(ActiveSelf("SwipeToInsertHint"));  // it stays until the next press
    harness->Press({50, 50});
    EXPECT_FALSE(ActiveSelf("SwipeToInsertHint"));
    // Holding the finger counts as activity.
    harness->StepSeconds(6.0f);
    // Six seconds is longer than the limit passed above, so a press that reset the idle timer just
    // once would let the hint come back.
    EXPECT_FALSE(ActiveSelf("SwipeToInsertHint"));
    harness->Release();
}

TEST_F(GameControllerTest, VibrationSwitchIsSavedAndRestoredAtTheNextLevelStart) {
    LoadGame();
    EXPECT_TRUE(gc().vibroEnabled());
    EXPECT_EQ(gc().vibroImage->sprite, gc().vibroOnSprite);
    ASSERT_TRUE(Click("VibroButton"));
    EXPECT_FALSE(gc().vibroEnabled());
    EXPECT_EQ(gc().vibroImage->sprite, gc().vibroOffSprite);
    EXPECT_FALSE(UserData::Instance().IsVibrationEnabled());

    // A new process loses what was held in memory, so the off state has to come from the saved
    // setting. The screen is loaded by name alone, which relies on the harness keeping the builder
    // that LoadGame added.
    harness->NewProcess();
    harness->Load(kGameScreen);
    EXPECT_FALSE(gc().vibroEnabled());
    EXPECT_EQ(gc().vibroImage->sprite, gc().vibroOffSprite);
}

TEST_F(GameControllerTest, ResetButtonSavesLevelOneAndStoneZeroWithoutReloading) {
    engine::Prefs().SetInt(UserData::CurrentLevel, 9);
    engine::Prefs().SetInt(UserData::GemIndex, 2);
    LoadGame();
    const engine::Ref<GameController> before = GameController::Instance;
    ASSERT_TRUE(Click("ResetButton"));
    harness->Step();
    EXPECT_EQ(engine::Prefs().GetInt(UserData::CurrentLevel), 1);
    EXPECT_EQ(engine::Prefs().GetInt(UserData::GemIndex), 0);
    // The controller is still the same object and the header below still names order 9: the button
    // changes the saved values, not the running level.
    EXPECT_TRUE(before);
    EXPECT_EQ(GameController::Instance, before);
    EXPECT_EQ(TextOf("Header"), "Order 9");
}

TEST_F(GameControllerTest, ShopCoversTheGameAndTheClientStopsDuringTheOrder) {
    LoadGame();
    // y and z get values other than 0 so that the check below can see that opening the shop moves
    // x alone, from 2 to -0.14.
    gc().characterContainer->localPosition = {2, 1, 3};
    ASSERT_TRUE(Click("PolishShopBtn"));
    EXPECT_TRUE(gc().shopOpened);
    EXPECT_FALSE(ActiveSelf("GameUI"));
    EXPECT_FALSE(ActiveSelf("GameCommonObjects"));
    EXPECT_FALSE(ActiveSelf("GameScreens"));
    EXPECT_TRUE(ActiveSelf("PolishShopScreen"));
    EXPECT_EQ(gc().characterContainer->localPosition, (engine::Vector3{-0.14f, 1, 3}));
    gc().OnShopClosed();
    EXPECT_FALSE(gc().shopOpened);
    EXPECT_TRUE(ActiveSelf("GameUI"));
    EXPECT_FALSE(ActiveSelf("PolishShopScreen"));
}

TEST_F(GameControllerTest, GrinderContactVibratesAndShowsSparksWhileItLasts) {
    LoadToSharp();
    auto vibrations = [&] { return ReportCount("UniVibration.vibrate"); };
    // The contact is set by hand through the static flag, so no grinder or stone has to be moved
    // to cause it.
    cutting::SharpCollisions::HasCollision = true;
    harness->Step(3);
    EXPECT_TRUE(ActiveSelf("Sparks"));
    EXPECT_TRUE(gc().sparksAnimator->GetCurrentAnimatorStateInfo().IsName("Grinding_Anim"));
    const int felt = vibrations();
    EXPECT_GE(felt, 2);  // once per fixed step of contact

    ASSERT_TRUE(Click("VibroButton"));  // vibration off: sparks without vibrating
    harness->Step(3);
    EXPECT_EQ(vibrations(), felt);
    EXPECT_TRUE(ActiveSelf("Sparks"));

    cutting::SharpCollisions::HasCollision = false;
    // The fixture builds this object hidden, so it is turned on by hand first; otherwise the last
    // check would pass even if the controller never touched it.
    gc().sparksPS->SetActive(true);
    harness->Step();
    EXPECT_FALSE(ActiveSelf("Sparks"));
    EXPECT_FALSE(ActiveSelf("SparksPS"));
}

TEST_F(GameControllerTest, CameraTriggersReplaceEachOther) {
    LoadGame();
    engine::Animator& cam = *gc().cameraAnimator;
    // The fixture's animator has one state and no transitions, and no frame runs between the
    // calls. A trigger therefore goes off here because the controller reset it, not because the
    // animator used it up.
    gc().OnReferenceCollision();
    EXPECT_TRUE(cam.GetBool("Shake"));
    gc().HoldCamera();
    EXPECT_TRUE(cam.GetBool("Hold"));
    EXPECT_FALSE(cam.GetBool("Shake"));
    gc().OnReferenceCollision();
    EXPECT_FALSE(cam.GetBool("Hold"));
}

}  // namespace
}  // namespace flow_test
