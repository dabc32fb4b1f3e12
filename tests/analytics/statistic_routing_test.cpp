// Which handler receives which call, for every report form of the hub.
#include <functional>

#include "analytics_fixture.h"

namespace analytics_test {
namespace {

using Statistics::Statistic;
using Type = Statistic::Type;
using Lines = std::vector<std::string>;

struct RoutingCase {
    const char* name;
    std::function<void()> report;
    Lines expected;  // summaries of the SDK and plugin calls, boxing left out
};

const engine::AnalyticsParams kNested{{"main", engine::AnalyticsParams{{"cut_start", 7}}}};

// With every handler present, in list order ZorTracker, AppMetrica, Facebook, AppsFlyer.
std::vector<RoutingCase> RoutingCases() {
    return {
        {"plain name to all, ap_ prefix for AppsFlyer only",
         [] { Statistic::SendEvent("level_start"); },
         {R"(com.example.Tracker.logEvent("level_start",""))", R"(AppMetrica.ReportEvent("level_start"))",
          R"(Facebook.LogAppEvent("level_start",null,null))",
          R"(AppsFlyer.SendRichEvent("ap_level_start",{"ap_level_start":"1"}))"}},
        {"plain name already prefixed reaches AppsFlyer unchanged",
         [] { Statistic::SendEvent("ap_loadingStart"); },
         {R"(com.example.Tracker.logEvent("ap_loadingStart",""))", R"(AppMetrica.ReportEvent("ap_loadingStart"))",
          R"(Facebook.LogAppEvent("ap_loadingStart",null,null))",
          R"(AppsFlyer.SendRichEvent("ap_loadingStart",{"ap_loadingStart":"1"}))"}},
        {"plain name filtered: no prefix, only the named service",
         [] { Statistic::SendEvent("fs_visit", {Type::AppsFlyer}); },
         {R"(AppsFlyer.SendRichEvent("fs_visit",{"fs_visit":"1"}))"}},
        {"plain name filtered to two services keeps list order",
         [] { Statistic::SendEvent("x", {Type::Facebook, Type::ZorTracker}); },
         {R"(com.example.Tracker.logEvent("x",""))", R"(Facebook.LogAppEvent("x",null,null))"}},
        {"plain name with an empty filter reaches nobody", [] { Statistic::SendEvent("x", Statistic::Types{}); }, {}},
        {"group and name to all: grouped events skip the tracker",
         [] { Statistic::SendEvent("ap_mainGroup", "ap_levelStart"); },
         {R"(AppMetrica.ReportEvent("ap_mainGroup",{"ap_levelStart":1}))",
          R"(Facebook.LogAppEvent("ap_mainGroup",null,{"ap_levelStart":1}))",
          R"(AppsFlyer.SendRichEvent("ap_mainGroup",{"ap_levelStart":"1"}))"}},
        {"group and name filtered",
         [] { Statistic::SendEvent("g", "n", {Type::AppsFlyer}); },
         {R"(AppsFlyer.SendRichEvent("g",{"n":"1"}))"}},
        {"group and name with an empty filter reaches nobody",
         [] { Statistic::SendEvent("g", "n", Statistic::Types{}); }, {}},
        {"group and map to all: nested maps kept, AppsFlyer gets their text",
         [] { Statistic::SendEvent("StonesOnly", kNested); },
         {R"(AppMetrica.ReportEvent("StonesOnly",{"main":{"cut_start":7}}))",
          R"(Facebook.LogAppEvent("StonesOnly",null,{"main":{"cut_start":7}}))",
          R"(AppsFlyer.SendRichEvent("StonesOnly",{"main":"{\"cut_start\":7}"}))"}},
        {"group and map filtered: the tracker ignores grouped events",
         [] { Statistic::SendEvent("StonesOnly", kNested, {Type::AppMetrica, Type::ZorTracker}); },
         {R"(AppMetrica.ReportEvent("StonesOnly",{"main":{"cut_start":7}}))"}},
        {"group and map with an empty filter reaches nobody",
         [] { Statistic::SendEvent("StonesOnly", kNested, Statistic::Types{}); }, {}},
        {"new level, empty filter: every handler (only the tracker acts)",
         [] { Statistic::NewLevelEvent(5); }, {R"(com.example.Tracker.logLevel(java.lang.Integer:5,""))"}},
        {"new level filtered to the tracker", [] { Statistic::NewLevelEvent(5, {Type::ZorTracker}); },
         {R"(com.example.Tracker.logLevel(java.lang.Integer:5,""))"}},
        {"new level filtered elsewhere", [] { Statistic::NewLevelEvent(5, {Type::AppMetrica, Type::AppsFlyer}); }, {}},
        {"ad clicked, empty filter: zero revenue, empty precision and parameters",
         [] { Statistic::AdClickedEvent(3, "", "unit-7"); },
         {R"(com.example.Tracker.logAdClick(java.lang.Integer:3,"","unit-7",java.lang.Float:0.0,"",""))"}},
        {"ad clicked filtered elsewhere", [] { Statistic::AdClickedEvent(3, "", "unit-7", {Type::Facebook}); }, {}},
        {"ad watched, empty filter: the six values as given",
         [] { Statistic::AdWatchedEvent(4, "AdNet", "p-1", 0.25f, "exact", R"({"ad_type":"rewarded"})"); },
         {R"(com.example.Tracker.logAd(java.lang.Integer:4,"AdNet","p-1",java.lang.Float:0.25,"exact","{\"ad_type\":\"rewarded\"}"))"}},
        {"ad watched filtered to the tracker",
         [] { Statistic::AdWatchedEvent(4, "AdNet", "p-1", 1.5f, "", "", {Type::ZorTracker}); },
         {R"(com.example.Tracker.logAd(java.lang.Integer:4,"AdNet","p-1",java.lang.Float:1.5,"",""))"}},
        {"ad watched filtered elsewhere",
         [] { Statistic::AdWatchedEvent(4, "AdNet", "p-1", 1.5f, "", "", {Type::AppsFlyer}); }, {}},
    };
}

class StatisticRouting : public AnalyticsTest {};

TEST_F(StatisticRouting, EveryReportFormReachesTheRightHandlers) {
    MakeFullHub();
    for (const RoutingCase& c : RoutingCases()) {
        SCOPED_TRACE(c.name);
        recorder->Clear();
        c.report();
        EXPECT_EQ(recorder->Summaries(/*skipBoxing=*/true), c.expected);
    }
}

TEST_F(StatisticRouting, ReportsBeforeTheHubExistsGoNowhere) {
    for (const RoutingCase& c : RoutingCases()) c.report();
    EXPECT_TRUE(recorder->Lines().empty());
    EXPECT_TRUE(Statistic::Handlers().empty());
}

// One service broken at a time: every other handler still gets its calls,
// and the failure is logged, not thrown.
TEST_F(StatisticRouting, AHandlerThatThrowsOnEveryCallDoesNotStopTheOthers) {
    for (const char* broken : {kTrackerClass, "AppMetrica", "Facebook", "AppsFlyer"}) {
        SCOPED_TRACE(broken);
        NewProcess();
        MakeFullHub();
        recorder->FailService(broken);
        engine::Logger::ClearRecords();

        for (const RoutingCase& c : RoutingCases()) {
            SCOPED_TRACE(c.name);
            recorder->Clear();
            ASSERT_NO_THROW(c.report());
            Lines expected;
            for (const std::string& line : c.expected)
                if (line.rfind(std::string(broken) + ".", 0) != 0) expected.push_back(line);
            EXPECT_EQ(recorder->Summaries(true), expected);
        }
        EXPECT_GT(WarningsLogged("failed on purpose"), 0);
    }
}

// A Java exception escapes the bridge like any other error and is swallowed.
TEST_F(StatisticRouting, AMissingTrackerClassIsSwallowedPerCall) {
    recorder->MissingJavaClass(kTrackerClass);
    MakeHub({true, true, true}, /*keepStartCalls=*/true);
    EXPECT_EQ(WarningsLogged("ZorTracker failed to initialize: java.lang.ClassNotFoundException"), 1);

    recorder->Clear();
    Statistic::SendEvent("level_start");
    Statistic::NewLevelEvent(2);
    EXPECT_EQ(recorder->Summaries(true), (Lines{R"(AppMetrica.ReportEvent("level_start"))",
                                                R"(Facebook.LogAppEvent("level_start",null,null))"}));
    EXPECT_EQ(WarningsLogged("Statistic handler ZorTracker failed: java.lang.ClassNotFoundException"), 2);
}

}  // namespace
}  // namespace analytics_test
