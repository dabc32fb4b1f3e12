// A MoPub mediator over a recording SDK, with an analytics hub whose
// AppMetrica and tracker calls are recorded. Each test starts as a new
// process; the SDK raises events only when the test says so.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/mopub_mediator.h"
#include "analytics/analytics_settings.h"
#include "analytics/statistic.h"
#include "platform/engine.h"
#include "platform/fakes/recording_ad_network.h"
#include "platform/fakes/recording_analytics.h"
#include "platform/fakes/test_platform.h"
#include "platform/log.h"
#include "platform/process_state.h"
#include "platform/settings.h"

namespace mopub_test {

using AdsModule::AdBlock;
using AdsModule::AdStatus;
using AdsModule::MoPubMediator;
using Lines = std::vector<std::string>;
using Statuses = std::vector<AdStatus>;

inline constexpr const char* kTrackerClass = "com.example.Tracker";

// Placement 1001: rewarded rw-a (order 0), rw-b (order 1). Placement 1020:
// rewarded rw-c. Placement 1010: interstitial in-a, in-b. Banners bn-a, bn-b.
// A rewarded block of another network, which the SDK never hears of.
inline std::map<std::string, AdBlock> Blocks() {
    std::map<std::string, AdBlock> blocks;
    for (const AdBlock& b :
         {AdBlock("rw-a", "rewarded", 24, 1001, 0), AdBlock("rw-b", "rewarded", 24, 1001, 1),
          AdBlock("rw-c", "rewarded", 24, 1020, 0), AdBlock("in-a", "interstitial", 24, 1010, 0),
          AdBlock("in-b", "interstitial", 24, 1010, 1), AdBlock("bn-a", "banner", 24, 1100, 0),
          AdBlock("bn-b", "banner", 24, 1100, 1), AdBlock("zz-other", "rewarded", 7, 1001, 2)})
        blocks.emplace(b.AdUnitId, b);
    return blocks;
}

inline AdsModule::AdsConfig Config() {
    AdsModule::AdsConfig config;
    config.mopubAdUnitId = {"mopub-android", "mopub-ios"};
    config.mopubItunesAppId = "store-9";
    return config;
}

class MoPubTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Platform::Install(engine::TestPlatform());
        engine::Settings::Set(Statistics::AnalyticsSettings::ZorTrackerJavaClass, kTrackerClass);
        recorder = std::make_unique<engine::RecordingAnalytics>();
        engine_ = std::make_unique<engine::Engine>();
        {
            auto scope = engine_->BeginBuild();
            auto& hub = engine_->CreateObject("Statistic").AddComponent<Statistics::Statistic>();
            hub.zorTracker = true;
            hub.appMetrica = true;
            hub.facebook = false;
        }
        engine_->Step(1.0f / 60.0f);
        mediator = std::make_unique<MoPubMediator>(sdk);
        Forget();
    }

    void TearDown() override {
        mediator.reset();
        engine_.reset();
        engine::ProcessState::ResetAll();
        recorder.reset();
        engine::Platform::Install(engine::TestPlatform());
    }

    // Initialises the mediator with Blocks() and completes the SDK's start;
    // what that did is forgotten.
    void StartSdk() {
        mediator->Initilalize(Blocks(), Config());
        sdk.FinishInitialize();
        Forget();
    }

    // A new mediator over an SDK that starts again, started; no answers yet.
    void Restart() {
        mediator.reset();
        sdk.SetInitialized(false);
        mediator = std::make_unique<MoPubMediator>(sdk);
        StartSdk();
        answers.clear();
    }

    // Clears the SDK's calls, the analytics lines and the log.
    void Forget() {
        sdk.ClearCalls();
        recorder->Clear();
        engine::Logger::ClearRecords();
    }

    // A callback that keeps every answer in `answers`.
    AdsModule::AdCallback Keep() {
        return [this](AdStatus status) { answers.push_back(status); };
    }

    // The mopub events sent, by name, in order (AppMetrica sees every one).
    Lines StatNames() const {
        Lines names;
        for (const nlohmann::json& line : recorder->LinesOf("AppMetrica")) {
            const std::string text = engine::RecordingAnalytics::Summary(line);
            const std::string prefix = R"(AppMetrica.ReportEvent("mopub",{")";
            if (text.rfind(prefix, 0) == 0)
                names.push_back(text.substr(prefix.size(), text.find('"', prefix.size()) - prefix.size()));
            else
                names.push_back(text);
        }
        return names;
    }

    static int Infos(const std::string& text) { return engine::Logger::Count(engine::LogLevel::Info, text); }
    static int Warnings(const std::string& text) {
        return engine::Logger::Count(engine::LogLevel::Warning, text);
    }

    engine::AdNetworkEvents& events() { return sdk.events(); }

    engine::RecordingAdNetwork sdk;  // declared first: outlives the mediator
    std::unique_ptr<engine::RecordingAnalytics> recorder;
    std::unique_ptr<MoPubMediator> mediator;
    Statuses answers;

  private:
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace mopub_test
