// The hub's creation, its single instance, the handlers' start calls and the
// visit report on focus.
#include "analytics_fixture.h"
#include "player/storage.h"

namespace analytics_test {
namespace {

using Statistics::Statistic;
using Type = Statistic::Type;
using Lines = std::vector<std::string>;

// Reads the static handler list, so it needs no hub and gives an empty result when there is none.
std::vector<Type> HandlerTypes() {
    std::vector<Type> types;
    for (const auto& h : Statistic::Handlers()) types.push_back(h->GetType());
    return types;
}

class StatisticHub : public AnalyticsTest {};

TEST_F(StatisticHub, FlagsChooseTheHandlersInFixedOrder) {
    struct Case {
        HubFlags flags;
        std::vector<Type> expected;
    };
    // An empty {} takes the defaults of HubFlags: ZorTracker and Facebook on, AppMetrica off.
    const Case cases[] = {
        {{}, {Type::ZorTracker, Type::Facebook}},  // the defaults
        {{true, true, true}, {Type::ZorTracker, Type::AppMetrica, Type::Facebook}},
        {{false, true, false}, {Type::AppMetrica}},
        {{false, false, false}, {}},
    };
    for (const Case& c : cases) {
        // The instance and the handlers are static. Without a reset the hub of the previous case
        // would still be there, and the new one would be destroyed as a duplicate.
        NewProcess();
        MakeHub(c.flags);
        EXPECT_EQ(HandlerTypes(), c.expected);
    }
}

TEST_F(StatisticHub, DefaultFlagsComeFromTheSettings) {
    engine::Settings::Set(Statistics::AnalyticsSettings::UseAppMetrica, "true");
    engine::Settings::Set(Statistics::AnalyticsSettings::UseFacebook, "false");
    // Made without an engine, so only construction has run and the values seen are those it read
    // from the settings. The settings must therefore be in place before this line.
    Statistic fromSettings;
    EXPECT_TRUE(fromSettings.zorTracker);
    EXPECT_TRUE(fromSettings.appMetrica);
    EXPECT_FALSE(fromSettings.facebook);
    EXPECT_EQ(fromSettings.appsFlyerDevKeyAndroid, kDevKey);
}

TEST_F(StatisticHub, StartCallsOfEachSdk) {
    // Must come before AppsFlyer is initialized below, because the identifier is handed to
    // SetAppId at that moment.
    engine::Device::SetAppIdentifier("org.example.game");
    Statistic& hub = MakeHub({true, true, true}, /*keepStartCalls=*/true);
    // The tracker plugin needs no start call; AppMetrica is activated elsewhere.
    EXPECT_EQ(recorder->Summaries(), (Lines{R"(Facebook.Init("fb-4242"))"}));
    EXPECT_EQ(InfosLogged("-----------START INIT ZOR TRACKER-----------------"), 1);

    recorder->Clear();
    // AppsFlyer has no flag on the hub; a caller adds it through Initialize after the start. The
    // recorder was cleared just before, so the four expected lines are its start calls alone, in
    // order.
    hub.Initialize({Type::AppsFlyer});
    EXPECT_EQ(recorder->Summaries(), (Lines{R"(AppsFlyer.SetAppsFlyerKey("DEV-KEY-123"))",
                                            R"(AppsFlyer.SetIsDebug(true))",
                                            R"(AppsFlyer.SetAppId("org.example.game"))",
                                            R"(AppsFlyer.InitSdk("DEV-KEY-123","AppsFlyerTrackerCallbacks"))"}));
    // The developer key is never logged.
    for (const auto& record : engine::Logger::Records())
        EXPECT_EQ(record.message.find(kDevKey), std::string::npos) << record.message;
}

TEST_F(StatisticHub, UnknownTypeIsWarnedAndSkipped) {
    Statistic& hub = MakeHub({false, false, false});
    // The hub starts with no handlers, so the list shows just what this call adds. The unknown
    // type stands first to show that the rest of the list is still processed.
    hub.Initialize({static_cast<Type>(7), Type::Facebook});
    EXPECT_EQ(WarningsLogged("Statistic network 7 not implemented yet"), 1);
    EXPECT_EQ(HandlerTypes(), (std::vector<Type>{Type::Facebook}));
}

TEST_F(StatisticHub, FirstHubIsKeptAcrossScreenLoadsAndADuplicateIsDestroyed) {
    Engine().RegisterScreen("Next", [](engine::Engine&) {});
    Statistic& first = MakeHub();
    Statistic* second = nullptr;
    {
        auto scope = Engine().BeginBuild();
        second = &Engine().CreateObject("Statistic copy").AddComponent<Statistic>();
    }
    // The reference turns false once the component is destroyed, so the test never has to touch
    // the raw pointer after the step.
    engine::Ref<Statistic> secondRef(second);
    Engine().Step(1.0f / 60.0f);

    EXPECT_EQ(Statistic::Instance(), &first);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(HandlerTypes(), (std::vector<Type>{Type::ZorTracker, Type::Facebook}));

    Engine().LoadScreen("Next");
    Engine().Step(1.0f / 60.0f);
    EXPECT_EQ(Statistic::Instance(), &first);
    Statistic::SendEvent("after_load");
    // Two lines for the two handlers of the first hub. Handlers added again by the duplicate or by
    // the screen load would raise the count.
    EXPECT_EQ(recorder->Summaries(true).size(), 2u);
}

TEST_F(StatisticHub, AHubMadeAfterTheFirstDiedStartsWithItsOwnHandlers) {
    Statistic& first = MakeHub();
    Engine().DestroyImmediate(first.gameObject());
    EXPECT_EQ(Statistic::Instance(), nullptr);
    // The static list must be emptied when its hub dies; otherwise the next hub would add its two
    // handlers to the old ones and the check below would see four.
    EXPECT_TRUE(Statistic::Handlers().empty());

    MakeHub();
    EXPECT_EQ(HandlerTypes(), (std::vector<Type>{Type::ZorTracker, Type::Facebook}));
}

// ---- visit report ----

class VisitReport : public AnalyticsTest {
protected:
    // Counts the exact call with its name and parameters, among those recorded since the recorder
    // was last cleared.
    int VisitsSent() const {
        int n = 0;
        for (const std::string& s : recorder->Summaries())
            if (s == R"(AppsFlyer.SendRichEvent("fs_visit",{"fs_visit":"1"}))") ++n;
        return n;
    }
    // The report depends on gaining focus, so focus is taken away first to make the second call a
    // real change.
    void RegainFocus() {
        Engine().SetFocused(false);
        Engine().SetFocused(true);
    }
    // The fallback -1 keeps "nothing stored" apart from any time the fixed clock can give.
    int StoredVisit() const { return prefs->GetInt(Statistic::VisitEvent, -1); }
};

TEST_F(VisitReport, StartCountsAsAVisitThenOnePerTwentyMinutes) {
    MakeHub({}, /*keepStartCalls=*/true);
    // AppsFlyer joins after the start, so the visit counted at the start is stored but not sent to
    // it.
    Statistic::Instance()->Initialize({Statistic::Type::AppsFlyer});
    // The start itself: no AppsFlyer handler yet, but the visit is stored.
    EXPECT_EQ(StoredVisit(), kStartSeconds);

    // A focus within the window must not move the stored time. If this one at 600 s did, the focus
    // at 1201 s would be only 601 s after it and would send nothing.
    AdvanceClock(600);
    RegainFocus();
    AdvanceClock(600);  // 1200 s after the stored visit: still the same visit
    RegainFocus();
    EXPECT_EQ(VisitsSent(), 0);

    AdvanceClock(1);  // 1201 s
    RegainFocus();
    EXPECT_EQ(VisitsSent(), 1);
    EXPECT_EQ(StoredVisit(), kStartSeconds + 1201);

    // The window now runs from the visit stored at 1201 s. At 2401 s exactly 1200 s have passed,
    // which is still the same visit; one second more makes a new one.
    AdvanceClock(1200);
    RegainFocus();
    EXPECT_EQ(VisitsSent(), 1);
    AdvanceClock(1);
    RegainFocus();
    EXPECT_EQ(VisitsSent(), 2);
}

TEST_F(VisitReport, OnlyAppsFlyerGetsItAndLosingFocusDoesNothing) {
    MakeFullHub();
    // Making the hub has just stored a visit at the current time, so the stored time is moved back
    // by 5000 s, well beyond 1200, to make the next focus due for a report.
    prefs->SetInt(Statistic::VisitEvent, static_cast<int>(kStartSeconds - 5000));
    Engine().SetFocused(false);
    EXPECT_TRUE(recorder->Lines().empty());
    Engine().SetFocused(true);
    EXPECT_EQ(recorder->Summaries(), (Lines{R"(AppsFlyer.SendRichEvent("fs_visit",{"fs_visit":"1"}))"}));
}

TEST_F(VisitReport, StoredEvenWhenNoServiceReceivesIt) {
    // An old visit makes the report due at the start itself, when AppsFlyer is not among the
    // handlers. The stored time must advance all the same.
    prefs->SetInt(Statistic::VisitEvent, static_cast<int>(kStartSeconds - 5000));
    MakeHub({true, true, true}, /*keepStartCalls=*/true);
    AdvanceClock(30);
    RegainFocus();
    EXPECT_EQ(recorder->Summaries(), (Lines{R"(Facebook.Init("fb-4242"))"}));
    EXPECT_EQ(StoredVisit(), kStartSeconds);  // stored at start; the later focus is within 1200 s
}

// A visit stored in the future (the clock was set back since) would silence
// the report until that time comes; it is treated as stale instead.
TEST_F(VisitReport, AVisitStoredInTheFutureIsStale) {
    // One day ahead of the fixed clock; the hub's start must replace it with the current time.
    prefs->SetInt(Statistic::VisitEvent, static_cast<int>(kStartSeconds + 86400));
    MakeHub();
    EXPECT_EQ(StoredVisit(), kStartSeconds);
}

TEST_F(VisitReport, AStoredTextCountsAsNoVisit) {
    // The key holds text where a number is expected. The start must treat it as absent and
    // overwrite it with a number, which StoredVisit can then read.
    prefs->SetString(Statistic::VisitEvent, "yesterday");
    MakeHub();
    EXPECT_EQ(StoredVisit(), kStartSeconds);
}

}  // namespace
}  // namespace analytics_test

namespace analytics_test {
namespace {

TEST(AnalyticsSettingsTest, DeclaresEveryKeyWithDefaultsAndMarksTheSecrets) {
    using Statistics::AnalyticsSettings;
    // Declaring comes first, so that the reset has the keys and their defaults to return to. The
    // reset then drops values that earlier tests have set.
    AnalyticsSettings::Declare();
    engine::Settings::ResetToDefaults();
    EXPECT_EQ(engine::Settings::GetString(AnalyticsSettings::ZorTrackerJavaClass),
              AnalyticsSettings::DefaultZorTrackerJavaClass);
    // The fallback passed in is the opposite of the expected default in both checks, so a key that
    // was never declared would fail them.
    EXPECT_FALSE(engine::Settings::GetBool(AnalyticsSettings::UseAppMetrica, true));
    EXPECT_TRUE(engine::Settings::GetBool(AnalyticsSettings::UseFacebook, false));

    std::vector<std::string> secrets;
    for (const engine::SettingDef& def : engine::Settings::Known())
        if (def.secret) secrets.push_back(def.key);
    // Checks only that these keys are among the secret ones, so marking a further key as secret
    // does not break the test.
    for (const char* key : {AnalyticsSettings::AppsFlyerDevKey, AnalyticsSettings::AppsFlyerDevKeyIos,
                            AnalyticsSettings::AppMetricaApiKey})
        EXPECT_NE(std::find(secrets.begin(), secrets.end(), key), secrets.end()) << key;
}

}  // namespace
}  // namespace analytics_test
