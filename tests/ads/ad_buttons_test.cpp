// The rewarded-video button, the interstitial trigger and the small ad
// helpers, against a recording ads manager.
#include <gtest/gtest.h>

#include "ads/ad_helpers.h"
#include "ads/ads_manager_link.h"
#include "ads/interstitial_trigger.h"
#include "ads/rewarded_video_button.h"
#include "ads/scene_types.h"
#include "platform/scene_registry.h"
#include "platform/ui.h"
#include "tests/support/game_harness.h"

namespace {

using namespace AdsModule;
using engine::LogLevel;
using Requests = std::vector<std::string>;

// The ads manager as the screens see it: records requests ("ShowReward
// Place", "CancelReward Place", ...) and keeps the show callbacks.
class RecordingAdsManager : public engine::ComponentOf<RecordingAdsManager>, public IAdsManager {
  public:
    // One string per call, in call order, so that a test can compare the whole exchange at once.
    Requests requests;
    // Kept uncalled: the test decides when an ad answers and with which status. Cancelling does
    // not remove a callback, which lets a test send an answer after the cancel.
    std::vector<AdCallback> callbacks;

    void ShowInterstitial(const std::string& name, AdCallback callback) override {
        requests.push_back("ShowInterstitial " + name);
        callbacks.push_back(std::move(callback));
    }
    void CancelInterstitial(const std::string& name) override {
        requests.push_back("CancelInterstitial " + name);
    }
    void ShowReward(const std::string& name, AdCallback callback) override {
        requests.push_back("ShowReward " + name);
        callbacks.push_back(std::move(callback));
    }
    void CancelReward(const std::string& name) override { requests.push_back("CancelReward " + name); }
    // Registering here makes the manager reachable through AdsManagerLink without further setup.
    void Awake() override { AdsManagerLink::Register(*this, *this); }
};

class AdButtonsTest : public ::testing::Test {
  protected:
    engine::Engine& E() { return harness.engine(); }

    // Tests that leave this call out run with no manager registered, which is a case of its own
    // below.
    RecordingAdsManager& InstallManager() {
        return E().CreateObject("Ads").AddComponent<RecordingAdsManager>();
    }
    // An object with a placement holder and a button, then `T`.
    template <class T>
    T& Make(const std::string& placement = "Rewarded_final_claim") {
        // The scope lasts until the function returns, so the placement name, the button and `T`
        // are all in place before the build ends.
        auto scope = E().BeginBuild();
        engine::GameObject& o = E().CreateObject("AdButton");
        o.AddComponent<AdPlacementHolder>().placementName = placement;
        // Points to the newest button: a second Make in the same test replaces it.
        button = &o.AddComponent<ui::Button>();
        return o.AddComponent<T>();
    }
    // Subscribes before the first step and collects each answer in `rewards`, so a test can check
    // both the value and the number of answers.
    RewardedVideoButton& MakeRewarded() {
        RewardedVideoButton& b = Make<RewardedVideoButton>();
        b.rewardReceived.Subscribe([this](bool granted) { rewards.push_back(granted); });
        harness.Step();
        return b;
    }

    test_support::GameHarness harness;
    ui::Button* button = nullptr;
    std::vector<bool> rewards;
};

TEST_F(AdButtonsTest, RewardedButtonWaitsForTheAnswerAndMapsIt) {
    struct Case {
        AdStatus status;
        bool granted;
        const char* log;
    };
    const Case cases[] = {
        {AdStatus::Ok, true, "AdManager RewardVideoButton reward received"},
        {AdStatus::Closed, false, "AdManager RewardVideoButton reward failed"},
        {AdStatus::Failed, false, "AdManager RewardVideoButton reward failed"},
        {AdStatus::NoLoadedBlocks, false, "AdManager RewardVideoButton reward failed"},
    };
    RecordingAdsManager& manager = InstallManager();
    RewardedVideoButton& rewarded = MakeRewarded();
    EXPECT_EQ(rewarded.Button(), button);
    // Logs, rewards and callbacks are cleared each round, but requests are not. Four rounds must
    // therefore leave exactly four equal entries at the end, which also shows that the refused
    // second press asked for nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        engine::Logger::ClearRecords();
        rewards.clear();
        manager.callbacks.clear();
        ASSERT_TRUE(button->Press());
        EXPECT_FALSE(button->interactable());
        EXPECT_FALSE(button->Press());  // a second click cannot happen while waiting
        ASSERT_EQ(manager.callbacks.size(), 1u);
        manager.callbacks[0](c.status);
        // One answer per press, also when the ad was closed or failed: the listener then gets
        // false rather than silence.
        EXPECT_EQ(rewards, std::vector<bool>{c.granted});
        EXPECT_EQ(engine::Logger::Count(LogLevel::Info, c.log), 1);
        EXPECT_TRUE(button->interactable());
    }
    EXPECT_EQ(manager.requests, Requests(4, "ShowReward Rewarded_final_claim"));
}

TEST_F(AdButtonsTest, DisablingTheRewardedButtonCancelsAndDropsALateAnswer) {
    RecordingAdsManager& manager = InstallManager();
    RewardedVideoButton& rewarded = MakeRewarded();
    button->Press();
    rewarded.SetEnabled(false);
    EXPECT_EQ(manager.requests,
              (Requests{"ShowReward Rewarded_final_claim", "CancelReward Rewarded_final_claim"}));
    EXPECT_TRUE(button->interactable());
    // The answer to the cancelled request arrives late. Even Ok must give no reward, since the
    // button has already withdrawn from it.
    manager.callbacks[0](AdStatus::Ok);
    EXPECT_TRUE(rewards.empty());

    rewarded.SetEnabled(true);
    ASSERT_TRUE(button->Press());  // usable again
    // Index 1 is the request of the second press; index 0 still holds the cancelled one. A single
    // true in `rewards` shows that only the new request counted.
    manager.callbacks[1](AdStatus::Ok);
    EXPECT_EQ(rewards, std::vector<bool>{true});
}

TEST_F(AdButtonsTest, WithoutAManagerClickAndDisableOnlyLog) {
    RewardedVideoButton& rewarded = MakeRewarded();
    EXPECT_TRUE(button->Press());
    // No request went out, so no answer will come to release the button; it has to stay usable.
    EXPECT_TRUE(button->interactable());
    rewarded.SetEnabled(false);
    // One message from the press and one from disabling. The trigger's show and disable below add
    // two more, which makes 4.
    EXPECT_EQ(engine::Logger::Count(LogLevel::Error, NoAdsManagerMessage), 2);
    EXPECT_TRUE(rewards.empty());

    InterstitialTrigger& trigger = Make<InterstitialTrigger>();
    bool called = false;
    trigger.ShowInterstitial([&called](bool) { called = true; });
    trigger.SetEnabled(false);
    EXPECT_EQ(engine::Logger::Count(LogLevel::Error, NoAdsManagerMessage), 4);
    EXPECT_FALSE(called);
}

// Screens look the button up by its event interface, so the lookup must return this same component
// and not merely some match.
TEST_F(AdButtonsTest, ScreensFindTheRewardedButtonAsRewardedVideoEvents) {
    RewardedVideoButton& rewarded = MakeRewarded();
    EXPECT_EQ(rewarded.gameObject().GetComponent<RewardedVideoEvents>(), &rewarded);
}

TEST_F(AdButtonsTest, InterstitialTriggerIsTrueOnlyForOkAndCancelsWhenDisabled) {
    RecordingAdsManager& manager = InstallManager();
    InterstitialTrigger& trigger = Make<InterstitialTrigger>("Interstitial_order");
    std::vector<bool> shown;
    for (AdStatus status : {AdStatus::Ok, AdStatus::Closed, AdStatus::Failed, AdStatus::NoLoadedBlocks}) {
        trigger.ShowInterstitial([&shown](bool s) { shown.push_back(s); });
        // The manager appends each callback, so the last one belongs to the request just made.
        manager.callbacks.back()(status);
    }
    trigger.ShowInterstitial({});
    manager.callbacks.back()(AdStatus::Ok);  // no callback: nothing to call
    // Five requests but four entries: the fifth was made with an empty callback, so its Ok must
    // pass without a call.
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false}));
    trigger.SetEnabled(false);
    EXPECT_EQ(manager.requests.back(), "CancelInterstitial Interstitial_order");
}

TEST_F(AdButtonsTest, SmallHelpers) {
    RecordingAdsManager& manager = InstallManager();
    {
        // The inner block closes the build scope before the step, once all four components are on
        // the object.
        auto scope = E().BeginBuild();
        engine::GameObject& o = E().CreateObject("Test");
        o.AddComponent<AdPlacementHolder>().placementName = "Interstitial_order";
        button = &o.AddComponent<ui::Button>();
        o.AddComponent<InterstitialTrigger>();
        o.AddComponent<TestInterstitialButton>();
    }
    harness.Step();
    button->Press();
    // The press passes from the test button through the trigger on the same object, which takes
    // the placement name from the holder.
    EXPECT_EQ(manager.requests, (Requests{"ShowInterstitial Interstitial_order"}));

    // Make has already put a button on this object and `button` points to it, so this one is the
    // second. It shows which of the two the checker acts on.
    ui::Button& checked = Make<AdsButtonReadyChecker>().gameObject().template AddComponent<ui::Button>();
    (void)checked;
    harness.Step();
    EXPECT_FALSE(button->interactable());  // the first button of the checker's object

    // The new screen builds nothing, so an object found after the load must have survived it.
    harness.AddScreens([](engine::Engine& e) { e.RegisterScreen("Next", [](engine::Engine&) {}); });
    engine::GameObject& kept = E().CreateObject("Kept");
    kept.AddComponent<AdsManagerHack>();
    // The control object: it has no AdsManagerHack and must vanish with the old screen.
    E().CreateObject("Gone");
    harness.Step();
    harness.Load("Next");
    EXPECT_NE(E().Find("Kept"), nullptr);
    EXPECT_EQ(E().Find("Gone"), nullptr);
}

TEST_F(AdButtonsTest, SceneTypesAreRegisteredByName) {
    auto& registry = E().GetService<engine::SceneRegistry>();
    RegisterSceneTypes(registry);
    // Looked up by string, so a type that is renamed or left out of RegisterSceneTypes fails here,
    // with its name in the message.
    for (const char* name :
         {"AdsManager", "AdPlacementHolder", "RewardedVideoButton", "InterstitialTrigger",
          "AdsButtonReadyChecker", "TestInterstitialButton", "AdsManagerHack", "NativeAdClickHandler"})
        EXPECT_NE(registry.FindComponentType(name), nullptr) << name;
}

}  // namespace
