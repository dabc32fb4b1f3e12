// Every analytics test starts as a new process on a new install: process-wide
// state reset, an empty store, the SDKs and the Java bridge replaced by
// recorders, the settings the analytics code reads, a fixed wall clock, an
// empty log. The engine is made on demand, so a test can put the hub in it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/analytics_settings.h"
#include "analytics/statistic.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/fakes/recording_analytics.h"
#include "platform/fakes/recording_prefs.h"
#include "platform/fakes/test_platform.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/process_state.h"
#include "platform/settings.h"

namespace analytics_test {

inline constexpr const char* kTrackerClass = "com.example.Tracker";
inline constexpr const char* kDevKey = "DEV-KEY-123";
inline constexpr const char* kFacebookAppId = "fb-4242";
// 2026-01-01 00:00:00 UTC.
inline constexpr long long kStartSeconds = 1767225600;

struct HubFlags {
    bool zorTracker = true;
    bool appMetrica = false;
    bool facebook = true;
};

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        auto store = std::make_unique<engine::RecordingPreferences>();
        prefs = store.get();
        engine::Platform::Install(engine::TestPlatform(std::move(store)));
        engine::Settings::Set(Statistics::AnalyticsSettings::ZorTrackerJavaClass, kTrackerClass);
        engine::Settings::Set(Statistics::AnalyticsSettings::AppsFlyerDevKey, kDevKey);
        engine::Settings::Set(Statistics::AnalyticsSettings::FacebookAppId, kFacebookAppId);
        engine::Clock::SetFixed(std::chrono::system_clock::time_point(std::chrono::seconds(kStartSeconds)));
        engine::Logger::ClearRecords();
        recorder = std::make_unique<engine::RecordingAnalytics>();
    }

    void TearDown() override {
        engine_.reset();
        engine::ProcessState::ResetAll();  // drops the tracker and its plugin handle first
        recorder.reset();
        engine::Platform::Install(engine::TestPlatform());
    }

    engine::Engine& Engine() {
        if (!engine_) engine_ = std::make_unique<engine::Engine>();
        return *engine_;
    }

    // A hub object with the given flags (set before its Awake runs), started
    // by one frame; the calls its creation made are cleared unless kept.
    Statistics::Statistic& MakeHub(HubFlags flags = {}, bool keepStartCalls = false) {
        Statistics::Statistic* hub = nullptr;
        {
            auto scope = Engine().BeginBuild();
            hub = &Engine().CreateObject("Statistic").AddComponent<Statistics::Statistic>();
            hub->zorTracker = flags.zorTracker;
            hub->appMetrica = flags.appMetrica;
            hub->facebook = flags.facebook;
        }
        Engine().Step(1.0f / 60.0f);
        if (!keepStartCalls) recorder->Clear();
        return *hub;
    }

    // Every handler: ZorTracker, AppMetrica, Facebook from the flags, then
    // AppsFlyer as a caller would add it.
    Statistics::Statistic& MakeFullHub() {
        Statistics::Statistic& hub = MakeHub({true, true, true});
        hub.Initialize({Statistics::Statistic::Type::AppsFlyer});
        recorder->Clear();
        return hub;
    }

    void AdvanceClock(double seconds) { engine::Clock::Advance(seconds); }

    // A new process on the same install: the engine goes, process-wide state
    // is reset, fresh recorders are installed; the store is kept.
    void NewProcess() {
        engine_.reset();
        engine::ProcessState::ResetAll();
        recorder.reset();
        recorder = std::make_unique<engine::RecordingAnalytics>();
    }

    int WarningsLogged(const char* text) const { return engine::Logger::Count(engine::LogLevel::Warning, text); }
    int InfosLogged(const char* text) const { return engine::Logger::Count(engine::LogLevel::Info, text); }

    std::unique_ptr<engine::RecordingAnalytics> recorder;
    engine::RecordingPreferences* prefs = nullptr;  // owned by engine::Prefs()

private:
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace analytics_test
