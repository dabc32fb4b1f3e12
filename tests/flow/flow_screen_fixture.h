// Shared pieces of the order-screen, final-screen and money-bar tests: a
// headless harness with recorded analytics, a few builders for screen
// objects, and test doubles of the ads manager and a rewarded-video button.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager_link.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/fakes/recording_analytics.h"
#include "platform/ui.h"
#include "tests/support/game_harness.h"

namespace flow_screens_test {

inline constexpr const char* kGameScreen = "Release_Game";

// The ads manager as the screens see it: it records every request and keeps
// the callbacks, so a test answers them when it likes (or twice).
class FakeAdsManager : public engine::ComponentOf<FakeAdsManager>, public AdsModule::IAdsManager {
public:
    struct Request {
        std::string kind;       // "ShowInterstitial", "CancelInterstitial", "ShowReward", "CancelReward"
        std::string placement;
    };
    std::vector<Request> requests;
    std::vector<AdsModule::AdCallback> callbacks;  // of the Show requests, in order

    int Count(const std::string& kind) const;
    // Answers the last Show request.
    void Answer(AdsModule::AdStatus status);

    void ShowInterstitial(const std::string& placementName, AdsModule::AdCallback callback) override;
    void CancelInterstitial(const std::string& placementName) override;
    void ShowReward(const std::string& placementName, AdsModule::AdCallback callback) override;
    void CancelReward(const std::string& placementName) override;

    void Awake() override;
    void OnDestroy() override;
};

// A rewarded-video button stand-in: the test raises its reward event.
class FakeRewardedButton : public engine::ComponentOf<FakeRewardedButton>, public AdsModule::RewardedVideoEvents {};

// An animation event calling `functionName`.
engine::AnimationEvent AnimationEventNamed(const std::string& functionName);

// A labelled list of analytics calls for failure messages.
std::string Describe(const std::vector<std::string>& lines);

class FlowScreenTest : public ::testing::Test {
public:
    // ---- builders (use inside a screen build; other fixtures use them too) ----
    static engine::GameObject& Make(engine::Engine& e, const std::string& name, engine::Transform* parent = nullptr,
                                    bool active = true);
    // An interface object filling its parent.
    static engine::GameObject& UI(engine::Engine& e, const std::string& name, engine::Transform& parent,
                                  bool active = true);
    static ui::Text& Label(engine::Engine& e, const std::string& name, engine::Transform& parent,
                           const std::string& text = "");
    static ui::Button& ButtonObject(engine::Engine& e, const std::string& name, engine::Transform& parent,
                                    engine::Vector2 position, engine::Vector2 size);
    static ui::Slider& SliderObject(engine::Engine& e, const std::string& name, engine::Transform& parent);
    // A canvas filling the screen.
    static engine::Transform& Canvas(engine::Engine& e, const std::string& name);
    static engine::Animator& AnimatorOn(engine::GameObject& o, std::initializer_list<const char*> triggers);
    // The analytics hub, reporting to the AppMetrica and AppsFlyer recorders.
    static void AnalyticsHub(engine::Engine& e);
    // The localization manager with a table (kept as a resource file in a
    // folder of this test process).
    static void Localization(engine::Engine& e, std::vector<std::pair<std::string, std::string>> texts);

protected:
    void SetUp() override;
    void TearDown() override;

    engine::Engine& E() { return harness->engine(); }

    // ---- screens ----
    // Registers "Release_Game" built by `build` and counts its loads.
    void RegisterGameScreen(std::function<void(engine::Engine&)> build);
    int loads = 0;  // builds of "Release_Game" so far

    // An ads manager kept across screen loads.
    FakeAdsManager& InstallAdsManager();

    // ---- reports and log ----
    // Analytics calls of `service` ("AppMetrica", "AppsFlyer", ...) whose
    // short form contains `text`.
    int ReportCount(const std::string& text, const std::string& service = "AppMetrica") const;
    std::string Reports() const { return Describe(recorder->Summaries()); }
    static int Logged(engine::LogLevel level, const std::string& text) { return engine::Logger::Count(level, text); }

    std::unique_ptr<engine::RecordingAnalytics> recorder;
    std::unique_ptr<test_support::GameHarness> harness;

private:
    std::filesystem::path resourceFolder;  // restored after the test
};

}  // namespace flow_screens_test
