// The tracker bridge: plugin calls with their boxed arguments, in order, as
// the recording bridge and the desktop's analytics.jsonl see them.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "analytics/zor_tracker.h"
#include "analytics_fixture.h"
#include "platform/platform.h"
#include "platform/desktop/desktop_analytics.h"
#include "platform/java_bridge.h"
#include <unistd.h>

namespace analytics_test {
namespace {

using nlohmann::json;
using Statistics::ZorTracker;

// Every report of the tracker, then the exact lines it must produce.
void ReportEverything() {
    ZorTracker& tracker = ZorTracker::Instance();
    tracker.Initialize();
    tracker.LogNewLevel(12, R"({"ignored":true})");
    tracker.LogAdClick(3, "", "unit-7", 0.0f, "", "");
    tracker.LogAdRewarded(4, "AdNet", "p-1", 0.125f, "exact", R"({"ad_type":"rewarded"})");
    tracker.LogEvent("level_start", "");
}

json ExpectedLines() {
    return json::parse(R"([
      {"service":"java.lang.Integer","call":"valueOf","args":[{"type":"int","value":12}]},
      {"service":"com.example.Tracker","call":"logLevel","args":[
        {"type":"java.lang.Integer","value":"12"},{"type":"java.lang.String","value":""}]},
      {"service":"java.lang.Integer","call":"valueOf","args":[{"type":"int","value":3}]},
      {"service":"java.lang.Float","call":"valueOf","args":[{"type":"float","value":0.0}]},
      {"service":"com.example.Tracker","call":"logAdClick","args":[
        {"type":"java.lang.Integer","value":"3"},{"type":"java.lang.String","value":""},
        {"type":"java.lang.String","value":"unit-7"},{"type":"java.lang.Float","value":"0.0"},
        {"type":"java.lang.String","value":""},{"type":"java.lang.String","value":""}]},
      {"service":"java.lang.Integer","call":"valueOf","args":[{"type":"int","value":4}]},
      {"service":"java.lang.Float","call":"valueOf","args":[{"type":"float","value":0.125}]},
      {"service":"com.example.Tracker","call":"logAd","args":[
        {"type":"java.lang.Integer","value":"4"},{"type":"java.lang.String","value":"AdNet"},
        {"type":"java.lang.String","value":"p-1"},{"type":"java.lang.Float","value":"0.125"},
        {"type":"java.lang.String","value":"exact"},
        {"type":"java.lang.String","value":"{\"ad_type\":\"rewarded\"}"}]},
      {"service":"com.example.Tracker","call":"logEvent","args":[
        {"type":"java.lang.String","value":"level_start"},{"type":"java.lang.String","value":""}]}
    ])");
}

class ZorTrackerTest : public AnalyticsTest {};

TEST_F(ZorTrackerTest, PluginCallsWithBoxedArgumentsInOrder) {
    ReportEverything();
    EXPECT_EQ(json(recorder->Lines()), ExpectedLines());
    EXPECT_EQ(InfosLogged(ZorTracker::InitMessage), 1);
    // Only the plugin's own handle stays open; every box handle was released.
    EXPECT_EQ(recorder->openJavaHandles(), 1);
}

TEST_F(ZorTrackerTest, DesktopWritesTheSameLinesToAnalyticsJsonl) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zor_tracker_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    recorder.reset();
    engine::desktop::InstallDesktopAnalytics(folder);
    ReportEverything();
    engine::Platform::Current().analytics = {};
    engine::Platform::Current().javaBridge = nullptr;

    std::ifstream in(folder / engine::desktop::AnalyticsFileName);
    json lines = json::array();
    for (std::string text; std::getline(in, text);) lines.push_back(json::parse(text));
    EXPECT_EQ(lines, ExpectedLines());
    std::filesystem::remove_all(folder);
}

TEST_F(ZorTrackerTest, BoxHandleIsReleasedWhenTheBoxingCallThrows) {
    ZorTracker& tracker = ZorTracker::Instance();
    recorder->FailService("java.lang.Float");
    EXPECT_THROW(tracker.LogAdRewarded(1, "AdNet", "p", 1.0f, "", ""), std::runtime_error);
    EXPECT_EQ(recorder->openJavaHandles(), 1);
    // The integer was boxed, the plugin was not called.
    ASSERT_EQ(recorder->Lines().size(), 1u);
    EXPECT_EQ(recorder->Lines()[0]["service"], "java.lang.Integer");
}

TEST_F(ZorTrackerTest, AMissingPluginClassThrowsUntilItAppears) {
    recorder->MissingJavaClass(kTrackerClass);
    EXPECT_THROW(ZorTracker::Instance(), engine::JavaException);
    EXPECT_THROW(ZorTracker::Instance(), engine::JavaException);
    EXPECT_EQ(recorder->openJavaHandles(), 0);
}

TEST_F(ZorTrackerTest, AnEmptyClassSettingFallsBackToTheLoggingStub) {
    engine::Settings::Set(Statistics::AnalyticsSettings::ZorTrackerJavaClass, "");
    ZorTracker& tracker = ZorTracker::Instance();
    EXPECT_EQ(WarningsLogged("zor_tracker_java_class"), 1);

    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { tracker.Initialize(); }, "Stub ZORTracker INITIALIZE"},
        {[&] { tracker.LogNewLevel(1, ""); }, "Stub ZORTracker LOG LEVEL"},
        {[&] { tracker.LogAdClick(1, "", "", 0, "", ""); }, "Stub ZORTracker LOG AD CLICK"},
        {[&] { tracker.LogAdRewarded(1, "", "", 0, "", ""); }, "Stub ZORTracker LOG AD"},
        {[&] { tracker.LogEvent("e", ""); }, "Stub ZORTracker LOG EVENT"},
    };
    for (const auto& [call, message] : cases) {
        engine::Logger::ClearRecords();
        call();
        ASSERT_FALSE(engine::Logger::Records().empty());
        EXPECT_EQ(engine::Logger::Records().back().message, message);
    }
    EXPECT_TRUE(recorder->Lines().empty());
}

// Through the hub: the level and ad reports of play reach the plugin.
TEST_F(ZorTrackerTest, HubReportsArriveAsPluginCalls) {
    MakeHub();
    Statistics::Statistic::NewLevelEvent(6);
    Statistics::Statistic::AdClickedEvent(2, "", "unit-1");
    EXPECT_EQ(recorder->Summaries(true),
              (std::vector<std::string>{R"(com.example.Tracker.logLevel(java.lang.Integer:6,""))",
                                        R"(com.example.Tracker.logAdClick(java.lang.Integer:2,"","unit-1",java.lang.Float:0.0,"",""))"}));
}

}  // namespace
}  // namespace analytics_test
