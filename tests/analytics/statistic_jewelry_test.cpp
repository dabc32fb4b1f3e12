// Event shapes of the game's catalogue, checked as the JSON the SDKs receive.
#include <functional>
#include <nlohmann/json.hpp>

#include "analytics/statistic_jewelry.h"
#include "analytics_fixture.h"
#include "player/user_data.h"

namespace analytics_test {
namespace {

using nlohmann::json;
using Statistics::Statistic;
using Step = StatisticJewelry::tutorSteps;

class StatisticJewelryTest : public AnalyticsTest {
protected:
    // AppMetrica's reports as {"event": name, "params": map}.
    std::vector<json> AppMetricaEvents() const {
        std::vector<json> out;
        for (const json& line : recorder->LinesOf("AppMetrica")) {
            const json& args = line.at("args");
            out.push_back({{"event", args.at(0).at("value")},
                           {"params", args.size() > 1 ? args.at(1).at("value") : json(nullptr)}});
        }
        return out;
    }
    bool FacebookGotAnything() const { return !recorder->LinesOf("Facebook").empty(); }

    void SetGroupAndLevel(const char* group, int level) {
        prefs->SetString(UserData::ABTestGroup, group);
        UserData::Instance().SetLevel(level);
    }
};

struct ShapeCase {
    const char* name;
    int level;
    std::function<void()> send;
    const char* params;   // the expected parameter map as JSON
    bool appMetricaOnly;
};

TEST_F(StatisticJewelryTest, NestedEventsUnderTheABGroup) {
    const ShapeCase cases[] = {
        {"cut start", 7, [] { StatisticJewelry::MainEvent("cut_start", 0); }, R"({"main":{"cut_start":7}})", false},
        {"order finish counts the level just left", 7, [] { StatisticJewelry::MainEvent("order_finish", 1); },
         R"({"main":{"order_finish":6}})", false},
        {"load level", 7, [] { StatisticJewelry::ProgressLoadLevel(); },
         R"({"progress":{"progress_load_level_7":7}})", false},
        {"finish level", 7, [] { StatisticJewelry::ProgressFinishLevel(); },
         R"({"progress":{"progress_level_passed_6":6}})", true},
        {"rewarded requested", 7, [] { StatisticJewelry::AdRequestedRewarded("Ads_double_reward", 6); },
         R"({"Ads":{"rewarded":{"Ads_double_reward":{"ads_requested":6}}}})", true},
        {"rewarded shown", 7, [] { StatisticJewelry::AdShownRewarded("Ads_cut_shape_2", 7); },
         R"({"Ads":{"rewarded":{"Ads_cut_shape_2":{"ads_shown":7}}}})", true},
        {"interstitial requested", 7, [] { StatisticJewelry::AdRequestedInterstitital(); },
         R"({"Ads":{"interstitials":{"ads_requested":7}}})", true},
        {"interstitial shown", 7, [] { StatisticJewelry::AdShownInterstitital(); },
         R"({"Ads":{"interstitials":{"ads_shown":7}}})", true},
        {"new progress carries the step name as text", 7,
         [] { StatisticJewelry::IncreaseNewProgressStat("2_cut_start", 7); },
         R"({"New_progress":{"Level_7":"2_cut_start"}})", false},
        {"chest family with its Cyrillic letter", 7, [] { StatisticJewelry::ChestEvent("Chest_popup_shown"); },
         "{\"Ch\xD0\xB5st\":{\"Chest_popup_shown\":7}}", false},
        {"session start", 7, [] { StatisticJewelry::SessionEvent("Session_start"); },
         R"({"Session":{"Session_start":7}})", false},
        {"session from a notification", 7, [] { StatisticJewelry::SessionPushEvent("reminder_day_1"); },
         R"({"Session":{"Session_start_push":{"reminder_day_1":7}}})", false},
        {"unlocked contour", 9, [] { StatisticJewelry::UnlockEvent("Cuts", 5, 0); },
         R"({"Unlock":{"Cuts":{"5":9}}})", false},
        {"unlocked tool counts the level just left", 9, [] { StatisticJewelry::UnlockEvent("Polish_tools", 3, 1); },
         R"({"Unlock":{"Polish_tools":{"3":8}}})", false},
    };
    MakeHub({true, true, true});
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetGroupAndLevel("StonesOnly", c.level);
        recorder->Clear();
        c.send();
        ASSERT_EQ(AppMetricaEvents().size(), 1u);
        EXPECT_EQ(AppMetricaEvents()[0], (json{{"event", "StonesOnly"}, {"params", json::parse(c.params)}}));
        EXPECT_EQ(FacebookGotAnything(), !c.appMetricaOnly);
        // Grouped events never reach the tracker.
        EXPECT_TRUE(recorder->LinesOf(kTrackerClass).empty());
    }
}

TEST_F(StatisticJewelryTest, TheEventNameIsTheStoredGroupOrTheOneDrawnOnFirstUse) {
    MakeHub({false, true, false});
    prefs->SetString(UserData::ABTestGroup, "Control");
    StatisticJewelry::SessionEvent("Session_start");
    EXPECT_EQ(AppMetricaEvents().back()["event"], "Control");

    prefs->DeleteKey(UserData::ABTestGroup);
    StatisticJewelry::SessionEvent("Session_start");
    const std::string drawn = prefs->GetString(UserData::ABTestGroup);
    EXPECT_TRUE(drawn == "StonesOnly" || drawn == "StonesPlusOrders") << drawn;
    EXPECT_EQ(AppMetricaEvents().back()["event"], drawn);
}

TEST_F(StatisticJewelryTest, ChestKeyIsNotTheLatinWord) {
    EXPECT_EQ(std::string(StatisticJewelry::ChestGroup), "Ch\xD0\xB5st");
    EXPECT_NE(std::string(StatisticJewelry::ChestGroup), "Chest");
}

TEST_F(StatisticJewelryTest, AppMetricaOnlySendersReachNoServiceWithDefaultFlags) {
    MakeHub();  // AppMetrica is off by default
    StatisticJewelry::ProgressFinishLevel();
    StatisticJewelry::AdRequestedRewarded("Ads_unlock_tool", 3);
    StatisticJewelry::AdShownRewarded("Ads_unlock_tool", 3);
    StatisticJewelry::AdRequestedInterstitital();
    StatisticJewelry::AdShownInterstitital();
    EXPECT_TRUE(recorder->Lines().empty());
    StatisticJewelry::MainEvent("cut_start", 0);
    EXPECT_TRUE(FacebookGotAnything());
}

TEST_F(StatisticJewelryTest, LevelsAtSessionKeyBySessionNumber) {
    const std::pair<int, const char*> cases[] = {
        {1, "ap_sessions_levels_session_1"},
        {3, "ap_sessions_levels_session_3"},
        {4, "ap_sessions_levels_session_4plus"},
        {12, "ap_sessions_levels_session_4plus"},
    };
    MakeHub({false, true, false});
    UserData::IncreaseLevelsCompletedAtSession();
    UserData::IncreaseLevelsCompletedAtSession();
    for (const auto& [session, key] : cases) {
        SCOPED_TRACE(session);
        prefs->SetInt(UserData::CurrentSession, session);
        recorder->Clear();
        StatisticJewelry::SendLevelsAtSession();
        EXPECT_EQ(AppMetricaEvents(), (std::vector<json>{{{"event", "ap_sessionsGroup"}, {"params", {{key, 2}}}}}));
    }
}

TEST_F(StatisticJewelryTest, FirstTimeStepIsSentOncePerInstallation) {
    MakeHub({false, true, false});
    StatisticJewelry::incrNewbieStat(Step::appOpen);
    StatisticJewelry::incrNewbieStat(Step::appOpen);
    StatisticJewelry::incrNewbieStat(Step::appLoaded);
    EXPECT_EQ(AppMetricaEvents(),
              (std::vector<json>{{{"event", "ap_newUsersGroup"}, {"params", {{"ap_open_app", 1}}}},
                                 {{"event", "ap_newUsersGroup"}, {"params", {{"ap_loaded_app", 1}}}}}));
    EXPECT_EQ(prefs->GetInt("ap_open_app"), 1);

    // A new process on the same install remembers it.
    NewProcess();
    MakeHub({false, true, false});
    StatisticJewelry::incrNewbieStat(Step::appOpen);
    EXPECT_TRUE(recorder->Lines().empty());
}

TEST_F(StatisticJewelryTest, FirstTimeStepPerLevelUpToTen) {
    MakeHub({false, true, false});
    for (int level : {3, 3, 11, 0, 10, 4}) StatisticJewelry::incrNewbieStat(Step::appGrindStep, level);
    StatisticJewelry::incrNewbieStat(Step::appPolishStep, 3);  // another step has its own keys
    std::vector<json> expected;
    for (const auto& [step, level] : std::vector<std::pair<const char*, int>>{
             {"ap_grind_step", 3}, {"ap_grind_step", 10}, {"ap_grind_step", 4}, {"ap_polish_step", 3}})
        expected.push_back({{"event", "ap_newUsersGroup"}, {"params", {{step, level}}}});
    EXPECT_EQ(AppMetricaEvents(), expected);
    EXPECT_EQ(prefs->GetInt("ap_grind_step3"), 1);
    EXPECT_EQ(prefs->GetInt("ap_grind_step10"), 1);
    EXPECT_FALSE(prefs->HasKey("ap_grind_step11"));
    // The per-level keys do not mark the once-per-installation step.
    EXPECT_FALSE(prefs->HasKey("ap_grind_step"));
}

TEST_F(StatisticJewelryTest, StepsOutsideTheTableSendNothing) {
    MakeHub({false, true, false});
    const auto before = prefs->Values();
    StatisticJewelry::incrNewbieStat(static_cast<Step>(9));
    StatisticJewelry::incrNewbieStat(static_cast<Step>(-1), 2);
    EXPECT_TRUE(recorder->Lines().empty());
    EXPECT_EQ(prefs->Values(), before);
}

TEST_F(StatisticJewelryTest, FlatEventsGoAsGroupWithOneParameter) {
    MakeHub({false, true, false});
    Statistic::SendEvent(StatisticJewelry::GroupMain, StatisticJewelry::LoadingStart);
    EXPECT_EQ(AppMetricaEvents(),
              (std::vector<json>{{{"event", "ap_mainGroup"}, {"params", {{"ap_loadingStart", 1}}}}}));
}

TEST_F(StatisticJewelryTest, StepGroupsByCraftingStep) {
    struct Case {
        int step;
        const char* group;
        const char* restart;
        const char* appClosed;
    };
    const Case cases[] = {
        {1, "ap_cuttingGroup", "ap_cutting_Restart", "ap_cutting_AppClosed"},
        {2, "ap_polishGroup", "ap_polish_Restart", "ap_polish_AppClosed"},
        {3, "ap_meltingGroup", "ap_melting_Restart", "ap_melting_AppClosed"},
        {4, "ap_insertRingGroup", "ap_insertRing_Restart", "ap_insertRing_AppClosed"},
    };
    for (const Case& c : cases) {
        const StatisticJewelry::StepEvents* events = StatisticJewelry::EventsOfStep(c.step);
        ASSERT_NE(events, nullptr);
        EXPECT_STREQ(events->group, c.group);
        EXPECT_STREQ(events->restart, c.restart);
        EXPECT_STREQ(events->appClosed, c.appClosed);
    }
    for (int other : {0, 5, 6, -1}) EXPECT_EQ(StatisticJewelry::EventsOfStep(other), nullptr);
}

}  // namespace
}  // namespace analytics_test
