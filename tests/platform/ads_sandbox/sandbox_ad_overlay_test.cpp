// The sandbox's ad on screen: installed as the platform's network and
// attached to a headless engine, over a screen with a button of its own.
#include <gtest/gtest.h>

#include <memory>

#include "platform/ads_sandbox/sandbox_ad_network.h"
#include "platform/engine.h"
#include "platform/fakes/test_platform.h"
#include "platform/ui.h"
#include "tests/platform/ads_sandbox/event_log.h"

namespace {

namespace sandbox = engine::ads_sandbox;
using engine::GameObject;
using engine::Vector2;

// A sandbox ad network is installed in the platform, attached to an engine stepped by hand, and
// judged by the objects, texts and events that appear. The fixture loads a game screen first, so
// the overlay competes with a real button whose clicks are counted. Tests usually bring up an ad
// with ShowLoaded, press points with Click, then compare the event log and the click count. Time
// moves only through steps of 0.1 s, so each expected countdown text follows from the number of
// frames run.
constexpr float kFrame = 0.1f;
constexpr const char* kTag = "StopsWorldInteractions";

// A screen filled by one button that counts its clicks.
void BuildGameScreen(engine::Engine& engine, int& clicks) {
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<ui::RectTransform>();
    canvas.AddComponent<ui::Canvas>().sortingOrder = 40;
    auto& scaler = canvas.AddComponent<ui::CanvasScaler>();
    scaler.uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {720, 1280};
    canvas.AddComponent<ui::GraphicRaycaster>();
    GameObject& button = engine.CreateObject("GameButton", &canvas.transform());
    button.AddComponent<ui::RectTransform>().Stretch();
    button.AddComponent<ui::Image>();
    button.AddComponent<ui::Button>().onClick.Subscribe([&clicks] { ++clicks; });
}

class SandboxOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox::SandboxAdOptions options;
        options.loadSeconds = 0.1;
        options.adSeconds = 2;
        engine::Platform platform = engine::TestPlatform();
        auto made = std::make_unique<sandbox::SandboxAdNetwork>(options);
        // The plain pointer is taken before the move, because the platform owns the network from
        // then on. It stays usable until TearDown puts the previous platform back.
        network = made.get();
        platform.adNetwork = std::move(made);
        previous_ = engine::Platform::Install(std::move(platform));
        log = std::make_unique<adsandboxtest::EventLog>(*network);

        engine = std::make_unique<engine::Engine>();
        engine->RegisterScreen("Game", [this](engine::Engine& e) { BuildGameScreen(e, clicks); });
        engine->RegisterScreen("Other", [this](engine::Engine& e) { BuildGameScreen(e, clicks); });
        engine->LoadScreen("Game");
        network->AttachTo(*engine, {.blockerTag = kTag});
        network->Initialize({"u", ""});
        // Five frames, 0.5 s in all, let initialization finish before a test asks for an ad.
        Step(5);
    }
    // The engine and the log go first, since both were tied to the network. Reinstalling the
    // previous platform comes last because it releases the one that owns the network.
    void TearDown() override {
        engine.reset();
        log.reset();
        engine::Platform::Install(std::move(previous_));
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Step(kFrame);
    }
    // Two frames after the request cover 0.2 s, past the 0.1 s load time, so the show finds a
    // loaded ad. One more frame builds the overlay. The log is then cleared, so tests see only
    // what happens after the ad is up.
    void ShowLoaded(bool rewarded, const std::string& unit = "sandbox-rewarded-1001-a") {
        if (rewarded) network->RequestRewardedVideo(unit);
        else network->RequestInterstitial(unit);
        Step(2);
        if (rewarded) network->ShowRewardedVideo(unit);
        else network->ShowInterstitial(unit);
        Step();
        log->Clear();
    }
    // Hover, press and release each get their own frame, so the input code sees every change of
    // state. A click therefore also moves the ad's clock on by 0.3 s.
    void Click(Vector2 p) {
        engine->input().MovePointer(p);
        Step();
        engine->input().SetPointer(p, true);
        Step();
        engine->input().SetPointer(p, false);
        Step();
    }
    Vector2 CenterOf(const char* path) {
        Vector2 p;
        // A missing path fails the test but does not stop it, as ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(ui::ScreenCenterOf(*engine, path, p)) << path;
        return p;
    }
    std::string TextOf(const std::string& path) {
        GameObject* o = engine->Find(path);
        ui::Text* text = o ? o->GetComponent<ui::Text>() : nullptr;
        // The marker names the path, so a failed comparison shows which object was missing.
        return text ? text->text : "<no text at " + path + ">";
    }

    sandbox::SandboxAdNetwork* network = nullptr;
    std::unique_ptr<adsandboxtest::EventLog> log;
    std::unique_ptr<engine::Engine> engine;
    int clicks = 0;

private:
    engine::Platform previous_;
};

TEST_F(SandboxOverlay, NothingIsOnScreenUntilAnAdAppears) {
    network->RequestRewardedVideo("u");
    // Three frames are enough for the ad to load, so this shows that loading alone puts nothing on
    // screen.
    Step(3);
    EXPECT_EQ(engine->Find(sandbox::kOverlayRootName), nullptr);
    Click({360, 640});
    EXPECT_EQ(clicks, 1) << "the game's own button works without an ad";
}

TEST_F(SandboxOverlay, ARewardedAdShowsATestCardAboveTheGame) {
    ShowLoaded(true);
    GameObject* root = engine->Find(sandbox::kOverlayRootName);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->keptOnLoad());
    ASSERT_NE(engine->Find(sandbox::kCloseButtonPath), nullptr);
    EXPECT_NE(engine->Find(sandbox::kBackdropPath), nullptr);
    EXPECT_EQ(TextOf("SandboxAd/Card/Badge/Label"), "TEST AD");
    EXPECT_EQ(TextOf(sandbox::kTitlePath), "Sandbox rewarded video");
    EXPECT_NE(TextOf(sandbox::kUnitPath).find("sandbox-rewarded-1001-a"), std::string::npos);
    EXPECT_EQ(TextOf(sandbox::kCountdownPath), "Reward in 2 s");
    const auto canvases = engine->GetService<ui::UISystem>().rootCanvases();
    ASSERT_FALSE(canvases.empty());
    EXPECT_EQ(&canvases.back()->gameObject(), root) << "drawn after every other canvas";
}

TEST_F(SandboxOverlay, TheCountdownRunsToTheReward) {
    ShowLoaded(true);
    // With the frame inside ShowLoaded this makes 1.1 s of the 2 s ad, and the part of a second
    // left is shown as a whole one.
    Step(10);
    EXPECT_EQ(TextOf(sandbox::kCountdownPath), "Reward in 1 s");
    Step(10);
    EXPECT_EQ(TextOf(sandbox::kCountdownPath), "Reward granted");
    // No closing event is expected: the reward is granted while the ad stays up.
    EXPECT_EQ(log->lines, (std::vector<std::string>{"rewardReceived sandbox-rewarded-1001-a coins 1"}));
}

TEST_F(SandboxOverlay, TakesEveryPressAndTellsTheGameToIgnoreIt) {
    ShowLoaded(true);
    // The middle and two points near opposite corners stand for the whole screen. The front hit is
    // the one that takes the press, so it must carry the tag given to AttachTo.
    for (Vector2 p : {Vector2{360, 640}, Vector2{20, 20}, Vector2{700, 1260}}) {
        const auto hits = engine->GetService<ui::UISystem>().Raycast(p);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front().tag, kTag) << "at " << p.x << ", " << p.y;
        Click(p);
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(network->isShowing()) << "only the close button closes it";
}

TEST_F(SandboxOverlay, TheCloseButtonClosesItBeforeTheRewardAndTheObjectsGo) {
    ShowLoaded(true);
    // About half a second of the 2 s has run by now, so the log must hold the close and no reward.
    Click(CenterOf(sandbox::kCloseButtonPath));
    Step();
    EXPECT_EQ(log->lines, (std::vector<std::string>{"rewardedClosed sandbox-rewarded-1001-a"}));
    EXPECT_FALSE(network->isShowing());
    EXPECT_EQ(engine->Find(sandbox::kOverlayRootName), nullptr);
    Click({360, 640});
    EXPECT_EQ(clicks, 1) << "the game takes presses again";
}

TEST_F(SandboxOverlay, KeptAcrossAScreenLoadAndStillClosable) {
    ShowLoaded(false, "sandbox-interstitial-1010-a");
    EXPECT_EQ(TextOf(sandbox::kTitlePath), "Sandbox interstitial");
    // The game's canvas is replaced here, while the overlay lives on because its root is kept on
    // load.
    engine->LoadScreen("Other");
    Step(2);
    ASSERT_NE(engine->Find(sandbox::kCloseButtonPath), nullptr);
    Click(CenterOf(sandbox::kCloseButtonPath));
    Step();
    EXPECT_EQ(log->lines, (std::vector<std::string>{"interstitialDismissed sandbox-interstitial-1010-a"}));
    EXPECT_EQ(engine->Find(sandbox::kOverlayRootName), nullptr);
}

TEST_F(SandboxOverlay, TheEngineMayGoWhileAnAdIsShown) {
    ShowLoaded(true);
    engine.reset();
    // With no engine left to step it, the network is updated by hand for 3 s, past the 2 s ad. The
    // reward must still arrive.
    for (int i = 0; i < 30; ++i) network->Update(kFrame);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"rewardReceived sandbox-rewarded-1001-a coins 1"}));
    network->CloseShownAd();
    // The close is followed by one update before the state is checked.
    network->Update(kFrame);
    EXPECT_FALSE(network->isShowing());
}

TEST_F(SandboxOverlay, AttachingDuringAShowPutsTheAdOnTheNewEngine) {
    ShowLoaded(true);
    engine::Engine second;
    network->AttachTo(second);
    // The overlay has to leave the first engine at once, as no frame is stepped in between.
    EXPECT_EQ(engine->Find(sandbox::kOverlayRootName), nullptr);
    EXPECT_NE(second.Find(sandbox::kCloseButtonPath), nullptr);
    // The second engine is a local that dies at the end of this test, before TearDown, so the
    // network lets go of it first.
    network->Detach();
}

}  // namespace
