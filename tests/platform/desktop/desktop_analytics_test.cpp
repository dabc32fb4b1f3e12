// The desktop sinks: one JSON line per call in analytics.jsonl, secrets kept
// out of the file, and a file that cannot be written logged once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/platform.h"
#include "platform/analytics_sdk.h"
#include "platform/desktop/desktop_analytics.h"
#include "platform/desktop/jsonl_file.h"
#include "platform/java_bridge.h"
#include "platform/log.h"

namespace {

using nlohmann::json;

// Installs the desktop sinks on a fresh folder, makes calls through the public SDK and Java bridge
// entry points, and reads the written file back as JSON. The sinks sit in the global
// Platform::Current(), so each test installs them itself and TearDown takes them out again. Tests
// of file contents go through ReadLines, which turns the file into one array in the order written.
class DesktopAnalytics : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep runs at the same time out of each other's files.
        // Leftovers of an earlier process with the same id are removed, because the sinks append.
        folder = std::filesystem::temp_directory_path() /
                 ("desktop_analytics_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::Logger::ClearRecords();
    }
    void TearDown() override {
        // The sinks are dropped before their folder is deleted, so no later test can write through
        // them.
        engine::Platform::Current().analytics = {};
        engine::Platform::Current().javaBridge = nullptr;
        std::filesystem::remove_all(folder);
    }
    // A file that doesn't exist gives an empty array, and a line that isn't valid JSON throws and
    // fails the test.
    json ReadLines() const {
        std::ifstream in(folder / engine::desktop::AnalyticsFileName);
        json lines = json::array();
        for (std::string text; std::getline(in, text);) lines.push_back(json::parse(text));
        return lines;
    }

    std::filesystem::path folder;
};

TEST_F(DesktopAnalytics, EverySdkCallIsOneLineInCallOrder) {
    engine::desktop::InstallDesktopAnalytics(folder);
    engine::AnalyticsSdks::AppMetrica().ReportEvent("g", engine::AnalyticsParams{{"main", engine::AnalyticsParams{{"cut_start", 7}}}});
    engine::AnalyticsSdks::AppsFlyer().SetIsDebug(true);
    engine::AnalyticsSdks::AppsFlyer().SendRichEvent("ap_x", {{"ap_x", "1"}});
    engine::AnalyticsSdks::Facebook().LogAppEvent("e", std::nullopt, std::nullopt);
    // The float must be written as 0.1. Widened to double it would be about 0.10000000149, and the
    // exact JSON comparison below would fail.
    engine::AnalyticsSdks::Facebook().LogAppEvent("e", 0.1f, engine::AnalyticsParams{{"n", 1}});
    engine::JavaBridge().FindClass("com.example.Vibration")->CallStatic("vibrate", {100});

    // The whole array is compared, so a missing, extra or misplaced line fails. The order of keys
    // within an object doesn't matter. Absent optionals keep their type and get a null value,
    // which keeps argument positions fixed.
    EXPECT_EQ(ReadLines(), json::parse(R"([
      {"service":"AppMetrica","call":"ReportEvent","args":[
        {"type":"string","value":"g"},{"type":"map","value":{"main":{"cut_start":7}}}]},
      {"service":"AppsFlyer","call":"SetIsDebug","args":[{"type":"bool","value":true}]},
      {"service":"AppsFlyer","call":"SendRichEvent","args":[
        {"type":"string","value":"ap_x"},{"type":"map","value":{"ap_x":"1"}}]},
      {"service":"Facebook","call":"LogAppEvent","args":[
        {"type":"string","value":"e"},{"type":"float","value":null},{"type":"map","value":null}]},
      {"service":"Facebook","call":"LogAppEvent","args":[
        {"type":"string","value":"e"},{"type":"float","value":0.1},{"type":"map","value":{"n":1}}]},
      {"service":"com.example.Vibration","call":"vibrate","args":[{"type":"int","value":100}]}
    ])"));
}

TEST_F(DesktopAnalytics, LinesAreAppendedAcrossRuns) {
    engine::desktop::InstallDesktopAnalytics(folder);
    engine::AnalyticsSdks::AppMetrica().ReportEvent("first");
    // Installing again on the same folder must keep the first line, so the file can't be truncated
    // on opening.
    engine::desktop::InstallDesktopAnalytics(folder);  // the next run
    engine::AnalyticsSdks::AppMetrica().ReportEvent("second");
    const json lines = ReadLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["args"][0]["value"], "second");
}

TEST_F(DesktopAnalytics, SecretArgumentsNeverReachTheFile) {
    engine::desktop::InstallDesktopAnalytics(folder);
    engine::AnalyticsSdks::AppsFlyer().SetAppsFlyerKey("TOP-SECRET");
    engine::AnalyticsSdks::AppsFlyer().InitSdk("TOP-SECRET", "AppsFlyerTrackerCallbacks");
    engine::AnalyticsSdks::AppMetrica().Activate("TOP-SECRET");
    // The raw text is searched as well as the parsed lines, so the key is caught wherever in a
    // line it might appear.
    std::ifstream in(folder / engine::desktop::AnalyticsFileName);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("TOP-SECRET"), std::string::npos);
    const json lines = ReadLines();
    ASSERT_EQ(lines.size(), 3u);
    // The call is still recorded: the secret keeps its type and position, its value is replaced
    // and a flag marks it. The argument beside it is written as given.
    EXPECT_EQ(lines[1]["args"][0], (json{{"type", "string"}, {"value", "[secret]"}, {"secret", true}}));
    EXPECT_EQ(lines[1]["args"][1]["value"], "AppsFlyerTrackerCallbacks");
}

TEST_F(DesktopAnalytics, BoxingIsAnsweredAndAnEmptyClassIsNotFound) {
    engine::desktop::InstallDesktopAnalytics(folder);
    const engine::JavaObject boxed = engine::JavaBridge().FindClass("java.lang.Float")->CallStaticObject("valueOf", {2.5f});
    EXPECT_EQ(boxed.className, "java.lang.Float");
    EXPECT_EQ(boxed.text, "2.5");
    // A float isn't boxed as an Integer; the answer is a null object and not an exception, unlike
    // the empty class name below.
    EXPECT_TRUE(engine::JavaBridge().FindClass("java.lang.Integer")->CallStaticObject("valueOf", {2.5f}).IsNull());
    EXPECT_THROW(engine::JavaBridge().FindClass(""), engine::JavaException);
}

TEST_F(DesktopAnalytics, AnUnwritableFileIsLoggedOnceAndTheGameGoesOn) {
    // The data folder is a file, so analytics.jsonl cannot be made inside it.
    const std::filesystem::path notAFolder = folder / "plain_file";
    // The temporary stream closes at the end of this statement, so the plain file is on disk
    // before the sinks are installed.
    std::ofstream(notAFolder) << "x";
    engine::desktop::InstallDesktopAnalytics(notAFolder);
    EXPECT_NO_THROW({
        engine::AnalyticsSdks::AppMetrica().ReportEvent("a");
        engine::AnalyticsSdks::AppMetrica().ReportEvent("b");
    });
    // Two events fail to be written, yet a single error is logged.
    EXPECT_EQ(engine::Logger::Count(engine::LogLevel::Error, "analytics.jsonl"), 1);
}

TEST(JsonlFile, WithoutSecretsLeavesOtherArgumentsAlone) {
    const json line = json::parse(R"({"service":"S","call":"C","args":[
        {"type":"string","value":"k","secret":true},{"type":"string","value":"open"}]})");
    // The cleaning works on a copy: the argument flagged as secret is replaced, the unflagged one
    // stays, and the line passed in still holds its own value.
    const json cleaned = engine::desktop::WithoutSecrets(line);
    EXPECT_EQ(cleaned["args"][0]["value"], "[secret]");
    EXPECT_EQ(cleaned["args"][1]["value"], "open");
    EXPECT_EQ(line["args"][0]["value"], "k");
}

}  // namespace
