// The melting screen driven frame by frame: a game screen that only answers
// for the ring, the money bar, the metal tables, the picker and the screen
// controller with an animator that has the screen's parameters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager_link.h"
#include "analytics/statistic.h"
#include "analytics/statistic_jewelry.h"
#include "cutting/contour_picker_widget.h"
#include "flow/money_progress.h"
#include "melting/materials_manager.h"
#include "melting/melting_screen_controller.h"
#include "melting/metall_picker_widget.h"
#include "platform/engine.h"
#include "platform/fakes/recording_analytics.h"
#include "platform/memory_prefs.h"
#include "platform/mesh_renderer.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "player/user_data.h"

namespace {

using AdsModule::AdStatus;
using Metal = MaterialsManager::MetallMaterial;
using Steps = MeltingScreenController::Steps;
// One engine step is a sixtieth of a second. Tests turn a delay into frames with
// static_cast<int>(delay / kFrame) + 2: the cast drops a part frame, and the two extra frames
// carry the run past the delay.
constexpr float kFrame = 1.0f / 60.0f;

// The game screen as far as melting asks: the ring and the hand-over.
class RingScreen : public IGameScreen {
public:
    // The overrides down to the ring renderer are inert answers the interface demands; a gem index
    // of -1 and an empty material list stand for a screen without stones.
    void OnContourChanged(int) override {}
    void OnPolishToolChanged(int) override {}
    int GetGemIndexToCheck() const override { return -1; }
    std::vector<engine::MaterialPtr> GetStoneMaterials() const override { return {}; }
    void ShowGreatText(bool) override {}
    void SetPurityQuality(float) override {}
    // Counted rather than flagged, so a test can tell one hand-over to the insert step from two.
    void InvokeInsertStep() override { ++insertSteps; }
    engine::Routine InitComplexInsertStep() override { co_return; }
    void InvokeMeltingStep() override {}
    engine::Renderer* GetRingRenderer() const override { return ring; }
    // Not owned: Build points it at a component inside the engine, so it is valid only until
    // TearDown destroys that engine.
    engine::Renderer* ring = nullptr;
    int insertSteps = 0;
};

// An ads manager that never answers by itself. It keeps the callback of a rewarded request until
// the test calls Answer, so a test can look at the screen while the ad is still open and then
// choose how it ends.
class ScriptedAds : public AdsModule::IAdsManager {
public:
    void ShowInterstitial(const std::string&, AdsModule::AdCallback) override {}
    void CancelInterstitial(const std::string&) override {}
    // There is a single slot: a second request before Answer replaces the first callback, although
    // both placements stay in the list.
    void ShowReward(const std::string& placement, AdsModule::AdCallback callback) override {
        placements.push_back(placement);
        pending = std::move(callback);
    }
    void CancelReward(const std::string& placement) override { cancelled.push_back(placement); }
    void Answer(AdStatus status) {
        ASSERT_TRUE(pending);
        // The slot is emptied before the callback runs, so a callback that asks for another ad
        // leaves its new request in pending instead of having it wiped afterwards.
        auto callback = std::move(pending);
        pending = nullptr;
        callback(status);
    }
    // Both lists keep request order and are not cleared by SetUp, so in a test that rebuilds the
    // screen several times they go on growing.
    std::vector<std::string> placements, cancelled;
    AdsModule::AdCallback pending;
};

// The fixture builds the melting scene in code and runs it by explicit frames. A test may call
// TearDown and SetUp itself to get a new process for each case; the pairs stay balanced because
// gtest's own SetUp comes before the first and its TearDown after the last. The members screen and
// ads live through such a restart with their contents.
class MeltingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static state goes first, then come empty in-memory preferences, so neither a tutorial
        // flag nor a level from an earlier case reaches the new engine.
        engine::ProcessState::ResetAll();
        engine::Platform::Current().prefs = std::make_unique<engine::MemoryPreferences>();
        engine::Logger::ClearRecords();
        recorder = std::make_unique<engine::RecordingAnalytics>();
        e = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        // The engine has to go here, while the recorder, the preferences, the screen and the ads
        // still exist. Left to the destructor it would outlive screen and ads, which are declared
        // after it and so destroyed before it.
        e.reset();
        recorder.reset();
        engine::ProcessState::ResetAll();
        engine::Platform::Current().prefs = nullptr;
    }

    // The build scope stays open to the end of the method because components get their fields and
    // links after AddComponent. No frame runs in here; Start does that once everything is wired.
    void Build(const std::string& ringMaterial) {
        auto scope = e->BeginBuild();
        auto& hub = e->CreateObject("Statistic").AddComponent<Statistics::Statistic>();
        // AppMetrica is the one channel left on, which matches the prefix that Reports filters by.
        hub.appMetrica = true;
        hub.zorTracker = false;
        hub.facebook = false;
        hub.Initialize({});
        auto& ringObject = e->CreateObject("Ring");
        ringObject.AddComponent<engine::MeshRenderer>().sharedMaterials = {
            engine::MakeMaterial(ringMaterial, engine::ShaderKind::Metal)};
        screen.ring = ringObject.GetComponent<engine::MeshRenderer>();
        IGameScreen::Register(screen, ringObject);
        money = &e->CreateObject("MoneyBar").AddComponent<MoneyProgress>();
        auto& tables = e->CreateObject("Catalogues").AddComponent<MaterialsManager>();
        // The three tables are filled in the same order, so one index gives the solid, the lava
        // and the falling lava of the same metal.
        for (const char* name : {"Gold_Standard", "Gold_White", "Gold_Rose", "Gold_Meteorite"}) {
            tables.metallMaterials.push_back(engine::MakeMaterial(name, engine::ShaderKind::Metal));
            tables.lavaMaterials.push_back(engine::MakeMaterial(std::string("Lava_") + name, engine::ShaderKind::Unlit));
            tables.lavaFallMaterials.push_back(engine::MakeMaterial(std::string("Fall_") + name, engine::ShaderKind::Particle));
        }

        auto& sceneObject = e->CreateObject("MeltingScene");
        auto controller = std::make_shared<engine::AnimatorController>();
        // The controller has parameters but just an idle state, so no clip moves the steps
        // forward. Tests call OnBarsMelted, OnMoldingProgress and OnFillingFinished themselves in
        // place of the clips.
        controller->AddParameter("PlaySpeed", engine::AnimatorParameterType::Float);
        for (const char* t : {"Melting", "Filling", "ShowRing"}) controller->AddParameter(t, engine::AnimatorParameterType::Trigger);
        controller->AddState("Idle");
        auto& animator = sceneObject.AddComponent<engine::Animator>();
        animator.controller = controller;
        melting = &sceneObject.AddComponent<MeltingScreenController>();
        melting->screenAnimator = &animator;
        melting->meltSliderValue = &e->CreateObject("Temperature").AddComponent<ui::Slider>();
        melting->bars = &e->CreateObject("Bars").AddComponent<engine::MeshRenderer>();
        melting->lavaFlowPS = &e->CreateObject("LavaFlow").AddComponent<engine::ParticleSystem>();
        // Switched off so that a playing flow in the pouring test can come only from the pour
        // itself.
        melting->lavaFlowPS->playOnAwake = false;
        melting->moldTutorial = &e->CreateObject("MoldTutorial");

        auto& pickerObject = e->CreateObject("MetalPicker");
        picker = &pickerObject.AddComponent<MetallPickerWidget>();
        // Items 0 and 1 are free; from index 2 on, an item carries an ad placement and a badge.
        // The multiplier is the index plus one, so index 3 is the object Metal4 and pays fourfold.
        for (int i = 0; i < MetallPickerWidget::ItemCount; ++i) {
            MetallPickerWidget::ItemData item;
            auto& button = e->CreateObject("Metal" + std::to_string(i + 1), &pickerObject.transform());
            item.itemButton = &button.AddComponent<ui::Button>();
            if (i >= 2) button.AddComponent<AdsModule::AdPlacementHolder>().placementName = "Rewarded_metal_picker";
            item.border = &e->CreateObject("Border", &button.transform());
            item.moneyMultiplier = i + 1;
            if (i >= 2) item.adsIcon = &e->CreateObject("AdBadge", &button.transform());
            picker->items.push_back(item);
            // One empty sprite for each item keeps the two lists equally long.
            picker->sprites.push_back({});
        }
        melting->metallPicker = &pickerObject;
        adsOwner = &e->CreateObject("Ads");
        AdsModule::AdsManagerLink::Register(ads, *adsOwner);
    }
    // Anything the screen reads as it starts, such as the user's level or a stored tutorial flag,
    // must be set before this call, since the first frame runs here.
    void Start(const std::string& ringMaterial = "Gold_Standard") {
        Build(ringMaterial);
        Step();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) e->Step(kFrame);
    }
    // This only sets the pointer; the press or release takes effect in the frames that follow, so
    // tests step at least once after it.
    void Hold() { e->input().SetPointer({360, 640}, true); }
    void Release() { e->input().SetPointer({360, 640}, false); }
    // A press the button turns down fails the test. ASSERT leaves just this helper, so the test
    // body still runs on after the failure.
    void Click(int item) { ASSERT_TRUE(picker->items[item].itemButton->Press()) << item; }
    std::string BarsMaterial() const { return melting->bars->sharedMaterial()->name; }
    // Counts AppMetrica lines that contain the text anywhere. A short text can therefore match
    // several forms of one event: "pour_start" would match both the main line and the level line,
    // while the full JSON text matches one of them.
    int Reports(const std::string& text) const {
        int n = 0;
        for (const std::string& line : recorder->Summaries())
            if (line.rfind("AppMetrica.", 0) == 0 && line.find(text) != std::string::npos) ++n;
        return n;
    }
    float PlaySpeed() const { return melting->screenAnimator->GetFloat("PlaySpeed"); }

    std::unique_ptr<engine::RecordingAnalytics> recorder;
    std::unique_ptr<engine::Engine> e;
    RingScreen screen;
    ScriptedAds ads;
    // These pointers lead into the engine's objects. Each Build sets them anew, and they dangle
    // between TearDown and the next Build.
    engine::GameObject* adsOwner = nullptr;
    MoneyProgress* money = nullptr;
    MeltingScreenController* melting = nullptr;
    MetallPickerWidget* picker = nullptr;
};

// ---- the metal picker ----

TEST_F(MeltingTest, TheRingsOwnGoldComesFirstAndStartsTheScreen) {
    // The ring's gold decides the order of the two free items: a Gold_White ring swaps them, while
    // the two metals behind ads keep their places.
    struct Case {
        const char* ring;
        Metal first, second;
    };
    for (const Case& c : {Case{"Gold_Standard", Metal::GoldStandard, Metal::GoldWhite},
                          Case{"Gold_White", Metal::GoldWhite, Metal::GoldStandard}}) {
        SCOPED_TRACE(c.ring);
        TearDown();
        SetUp();
        Start(c.ring);
        EXPECT_EQ(picker->itemMetal(0), c.first);
        EXPECT_EQ(picker->itemMetal(1), c.second);
        EXPECT_EQ(picker->itemMetal(2), Metal::GoldRose);
        EXPECT_EQ(picker->itemMetal(3), Metal::GoldMeteorite);
        EXPECT_FALSE(picker->itemBehindAd(1));
        EXPECT_TRUE(picker->itemBehindAd(2) && picker->itemBehindAd(3));
        EXPECT_EQ(melting->metal(), c.first);
        EXPECT_EQ(BarsMaterial(), c.ring);
        // Build gives the bars no materials, so both entries are put there by the running screen.
        EXPECT_EQ(melting->bars->sharedMaterials.size(), 2u);
        EXPECT_EQ(money->multiplier(), 1) << "no item is taken before a click";
    }
}

// The result starts good. Taking the other gold spoils it, and going back to the ring's own gold
// does not repair it. A watched ad makes it good and keeps it so through later picks, while a
// closed or failed ad changes neither the result nor the bars.
TEST_F(MeltingTest, PicksDecideTheGoodResult) {
    struct Pick {
        int item;
        AdStatus answer = AdStatus::Ok;
    };
    struct Case {
        const char* name;
        std::vector<Pick> picks;
        // Holds one expectation for each pick and is read by the pick's index, so it must be as
        // long as picks.
        std::vector<bool> goodAfter;
        const char* barsAfter;
    };
    const Case cases[] = {
        {"own gold", {{0}}, {true}, "Gold_Standard"},
        {"other gold", {{1}}, {false}, "Gold_White"},
        {"other gold, then back", {{1}, {0}}, {false, false}, "Gold_Standard"},
        {"ad metal", {{3}}, {true}, "Gold_Meteorite"},
        {"ad metal, then other gold", {{2}, {1}}, {true, true}, "Gold_White"},
        {"refused ad", {{1}, {2, AdStatus::Closed}}, {false, false}, "Gold_White"},
        {"failed ad", {{3, AdStatus::Failed}}, {true}, "Gold_Standard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is a static flag, so each case needs a new process: "refused ad" ends with it
        // false, and "failed ad" right after it expects the starting value true.
        TearDown();
        SetUp();
        Start("Gold_Standard");
        for (std::size_t i = 0; i < c.picks.size(); ++i) {
            const Pick& p = c.picks[i];
            Click(p.item);
            // Free items ask for no ad, and Answer fails without a waiting callback. For the same
            // reason a case cannot pick an unlocked ad item a second time.
            if (p.item >= 2) ads.Answer(p.answer);
            EXPECT_EQ(static_cast<bool>(ContourPickerWidget::IsGoodResult), c.goodAfter[i]) << "pick " << i;
        }
        EXPECT_EQ(BarsMaterial(), c.barsAfter);
    }
}

TEST_F(MeltingTest, AnOkAdOnTheFourthItemLocksTheResultAndNamesTheItem) {
    UserData::Instance().SetLevel(5);
    Start("Gold_White");
    Click(3);
    // The click was on item 3, yet item 2 is blocked as well: one open ad holds back both rewarded
    // items until it is answered.
    EXPECT_FALSE(picker->items[2].itemButton->interactable()) << "badge items wait for the ad";
    EXPECT_EQ(ads.placements, std::vector<std::string>{"Rewarded_metal_picker"});
    ads.Answer(AdStatus::Ok);
    EXPECT_TRUE(picker->items[2].itemButton->interactable());
    // The item is named by its number counted from one, so index 3 reports as metal_4, and the
    // name appears in two AppMetrica lines.
    EXPECT_EQ(Reports("Ads_melt_metal_4"), 2) << recorder->Summaries().size();
    EXPECT_TRUE(ContourPickerWidget::IsGoodResult);
    EXPECT_TRUE(ContourPickerWidget::LockGoodResult);
    EXPECT_FALSE(picker->items[3].adsIcon->activeSelf());
    // Index 3 was built with multiplier 3 + 1 = 4, which takes effect once the ad is answered Ok.
    EXPECT_EQ(money->multiplier(), 4);
    EXPECT_EQ(BarsMaterial(), "Gold_Meteorite");
    EXPECT_EQ(screen.ring->sharedMaterial()->name, "Gold_Meteorite");
    // Unlocked now: a second click takes it without another ad.
    Click(1);
    Click(3);
    EXPECT_EQ(ads.placements.size(), 1u);
    // Disabling the picker cancels what its rewarded items asked for.
    picker->gameObject().SetActive(false);
    // There is one cancel for each rewarded item, 2 and 3, under the placement name they share,
    // even though just one of them had asked for an ad.
    EXPECT_EQ(ads.cancelled, (std::vector<std::string>{"Rewarded_metal_picker", "Rewarded_metal_picker"}));
}

// ---- melting ----

TEST_F(MeltingTest, HoldingHeatsThroughTheZonesAndOnlyTheGreenZoneEarns) {
    Start();
    Hold();
    struct Mark {
        float seconds;  // of holding, a frame either side of each boundary
        float speed;
        bool coins;
    };
    float held = 0;
    for (const Mark& m : {Mark{0.38f, 0.0f, false}, Mark{0.42f, 0.3f, false}, Mark{1.68f, 0.3f, false},
                          Mark{1.72f, 1.0f, true}, Mark{2.06f, 1.0f, true}, Mark{2.09f, 0.0f, false}}) {
        // Steps until the held time is within half a frame of the mark. For 0.38 s that is 23
        // frames (0.383 s), for 0.42 s it is 25 (0.417 s), so the boundary between them is
        // crossed.
        while (held + kFrame * 0.5f < m.seconds) {
            Step();
            held += kFrame;
        }
        SCOPED_TRACE(m.seconds);
        EXPECT_EQ(melting->currentStep(), Steps::Melting);
        EXPECT_FLOAT_EQ(PlaySpeed(), m.speed) << "temperature " << melting->temperature();
        EXPECT_EQ(melting->canAddMeltingCoins(), m.coins);
        // Earnings add up over the whole loop, so each mark compares against the amount just
        // before its own call. The progress passed in is an increment: 0.1 pays 2 coins at both
        // green marks and nothing at the others.
        const int before = money->moneyEarnedOnStep();
        melting->UpdateMeltingProgress(0.1f);
        EXPECT_EQ(money->moneyEarnedOnStep() - before, m.coins ? 2 : 0);
    }
    // Let go: it cools at the same rate, back through the green zone.
    Release();
    // The hold lasted 125 frames, so six frames of cooling leave the heat of 119, about 1.98 s,
    // which lies between the green marks 1.72 and 2.06.
    Step(6);
    EXPECT_TRUE(melting->canAddMeltingCoins()) << melting->temperature();
    // 180 frames are more than the 119 left to cool, so this also checks that the temperature
    // stops at zero instead of going below it.
    Step(60 * 3);
    EXPECT_FLOAT_EQ(melting->temperature(), 0.0f);
    EXPECT_FLOAT_EQ(PlaySpeed(), 0.0f);
}

// ---- pouring ----

TEST_F(MeltingTest, PouringReportsAtTheFirstPressAndTheFirstReleaseAndCompletesTheTutorialOnce) {
    UserData::Instance().SetLevel(3);
    Start();
    ASSERT_TRUE(melting->isTutorialMolding());
    // A press and release while the bars still melt must not count as the first press of the pour,
    // which is why pour_start is still at zero below.
    Hold();
    Step();
    Release();
    Step();
    melting->OnBarsMelted();
    melting->OnBarsMelted();  // a late clip event commits nothing twice
    Step(static_cast<int>(MeltingScreenController::FillingDelay / kFrame) + 2);
    ASSERT_EQ(melting->currentStep(), Steps::Filling);
    EXPECT_EQ(Reports("pour_start"), 0);

    // The second round repeats the same press and release, so the counts of one after the loop
    // show that the reports and the tutorial's completion happen a single time.
    for (int round = 0; round < 2; ++round) {
        Hold();
        Step();
        EXPECT_FLOAT_EQ(PlaySpeed(), 1.0f);
        EXPECT_TRUE(melting->lavaFlowPS->isPlaying());
        Release();
        Step();
        EXPECT_FLOAT_EQ(PlaySpeed(), 0.0f) << "pouring pauses";
        EXPECT_TRUE(melting->moldTutorial->activeSelf());
    }
    EXPECT_EQ(Reports("{\"main\":{\"pour_start\":3}}"), 1);
    EXPECT_EQ(Reports("{\"Level_3\":\"8_pour_start\"}"), 1);
    EXPECT_EQ(Reports("{\"main\":{\"melt_start\":3}}"), 1);
    EXPECT_EQ(Reports("{\"Level_3\":\"6_melt_start\"}"), 1);
    EXPECT_EQ(Reports("ap_melting_Started"), 1);
    EXPECT_EQ(engine::Prefs().GetInt(MeltingScreenController::MoldingTutorialKey), 1);

    // Half a mold pays 10 coins, and finishing pays the remaining half, so the total is 20 however
    // far the progress had come.
    melting->OnMoldingProgress(0.5f);
    EXPECT_EQ(money->moneyEarnedOnStep(), 10);
    melting->OnFillingFinished();
    melting->OnMoldingProgress(0.2f);  // ignored once the mold is full
    EXPECT_EQ(money->moneyEarnedOnStep(), 20);
    Step(static_cast<int>(MeltingScreenController::ShowRingDelay / kFrame) + 2);
    EXPECT_EQ(melting->currentStep(), Steps::ShowRing);
    EXPECT_EQ(screen.insertSteps, 1);
    EXPECT_EQ(Reports("{\"main\":{\"melt_finish\":3}}"), 1);
    EXPECT_EQ(Reports("ap_melting_Finished"), 1);

    // The next level pours without the tutorial.
    TearDown();
    SetUp();
    // SetUp has just replaced the preferences with empty ones, so the flag the first pour stored
    // is gone and has to be written again by hand.
    engine::Prefs().SetInt(MeltingScreenController::MoldingTutorialKey, 1);
    Start();
    EXPECT_FALSE(melting->isTutorialMolding());
}

// The finger lifts as the mold fills (the pouring tutorial shows its hint on
// every release); once the mold is full no hint stays over the cast ring.
TEST_F(MeltingTest, NoHintStaysOnceTheMoldIsFull) {
    Start();
    ASSERT_TRUE(melting->isTutorialMolding());
    // Build leaves these two hints unset, so the test supplies them to have all three checked at
    // the end.
    melting->metallTutorial = &e->CreateObject("MetallTutorial");
    melting->meltTutorial = &e->CreateObject("MeltTutorial");
    melting->OnBarsMelted();
    Step(static_cast<int>(MeltingScreenController::FillingDelay / kFrame) + 2);
    ASSERT_EQ(melting->currentStep(), Steps::Filling);
    Hold();
    Step();
    melting->meltTutorial->SetActive(true);  // as an idle notice may leave it
    // The order matters: the mold is full before the finger lifts, so the release arrives at the
    // point where the pouring tutorial would otherwise show its hint again.
    melting->OnFillingFinished();
    Release();
    Step();
    Step(static_cast<int>(MeltingScreenController::ShowRingDelay / kFrame) + 2);
    ASSERT_EQ(melting->currentStep(), Steps::ShowRing);
    for (const auto* hint : {&melting->metallTutorial, &melting->meltTutorial, &melting->moldTutorial})
        EXPECT_FALSE((*hint)->activeSelf()) << (*hint)->name;
}

}  // namespace
