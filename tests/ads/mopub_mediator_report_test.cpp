// What the MoPub mediator reports: its "mopub" analytics events, the watched
// ad of each tracked impression, and its log lines.
#include <functional>

#include "mopub_fixture.h"

namespace mopub_test {
namespace {

// Runs the mediator against tables of steps and compares what the fixture's recorder and the
// logger kept afterwards. A step is either a direct call on the mediator or an event raised on the
// recording SDK, so both sides of the mediator are exercised. Within a looping test all rows share
// one started mediator and run in table order, so the loops clear the records before a row acts,
// but whatever the mediator itself remembers carries over to the next row.
class MoPubReportTest : public MoPubTest {};

// One step and the events it must send. `act` receives both the mediator and the SDK's events, so
// a row uses whichever side triggers the step. `sent` is compared as a whole list: an extra event
// or a changed order fails, and an empty list demands silence.
struct StatCase {
    const char* name;
    std::function<void(MoPubMediator&, engine::AdNetworkEvents&)> act;
    Lines sent;  // event names of the group "mopub", in order
};

std::vector<StatCase> StatCases() {
    using M = MoPubMediator;
    using E = engine::AdNetworkEvents;
    // Captured by value in the rows below, because the lambdas are returned in the table and run
    // after these locals are gone; a capture by reference would dangle.
    const AdBlock rewarded("rw-a", "rewarded", 24, 1001, 0),
        interstitial("in-a", "interstitial", 24, 1010, 0);
    // Rows with two names show a chain: closing rw-a first sends the close event, then the
    // mediator requests the unit again, and that request sends the loading start event just as an
    // explicit prefetch does. Expiry makes the same new request but has no event of its own.
    return {
        {"rewarded prefetch",
         [=](M& m, E&) { m.PrefetchReward(rewarded, true, {}); },
         {"mo_pub_reward_loading_start_event"}},
        {"rewarded loaded",
         [](M&, E& e) { e.rewardedLoaded.Invoke("rw-a"); },
         {"mo_pub_reward_loading_finish_event"}},
        {"rewarded failed to load",
         [](M&, E& e) { e.rewardedFailed.Invoke("rw-a", "x"); },
         {"mo_pub_reward_fail_event"}},
        {"rewarded shown",
         [](M&, E& e) { e.rewardedShown.Invoke("rw-a"); },
         {"mo_pub_reward_start_play_event"}},
        {"rewarded clicked",
         [](M&, E& e) { e.rewardedClicked.Invoke("rw-a"); },
         {"mo_pub_reward_click_event"}},
        {"reward received",
         [](M&, E& e) { e.rewardReceived.Invoke("rw-a", "coins", 1); },
         {"mo_pub_reward_get_prize_event"}},
        {"rewarded closed, then requested again",
         [](M&, E& e) { e.rewardedClosed.Invoke("rw-a"); },
         {"mo_pub_reward_close_event", "mo_pub_reward_loading_start_event"}},
        {"rewarded failed to play, then requested again",
         [](M&, E& e) { e.rewardedFailedToPlay.Invoke("rw-a", "x"); },
         {"mo_pub_reward_fail_event", "mo_pub_reward_loading_start_event"}},
        {"rewarded expired: only the new request",
         [](M&, E& e) { e.rewardedExpired.Invoke("rw-a"); },
         {"mo_pub_reward_loading_start_event"}},
        {"leaving the application: nothing", [](M&, E& e) { e.leavingApplication.Invoke("rw-a"); }, {}},
        {"interstitial prefetch",
         [=](M& m, E&) { m.PrefetchInterstitial(interstitial, false, {}); },
         {"mo_pub_interstitial_loading_start_event"}},
        {"interstitial loaded",
         [](M&, E& e) { e.interstitialLoaded.Invoke("in-a"); },
         {"mo_pub_interstitial_loading_finish_event"}},
        {"interstitial failed",
         [](M&, E& e) { e.interstitialFailed.Invoke("in-a", "x"); },
         {"mo_pub_interstitial_fail_event"}},
        {"interstitial shown",
         [](M&, E& e) { e.interstitialShown.Invoke("in-a"); },
         {"mo_pub_interstitial_start_play_event"}},
        {"interstitial clicked",
         [](M&, E& e) { e.interstitialClicked.Invoke("in-a"); },
         {"mo_pub_interstitial_click_event"}},
        {"interstitial dismissed, then requested again",
         [](M&, E& e) { e.interstitialDismissed.Invoke("in-a"); },
         {"mo_pub_interstitial_close_event", "mo_pub_interstitial_loading_start_event"}},
        {"interstitial expired: only the new request",
         [](M&, E& e) { e.interstitialExpired.Invoke("in-a"); },
         {"mo_pub_interstitial_loading_start_event"}},
        {"questions and shows send nothing",
         [](M& m, E&) {
             // The five calls share one empty expectation. Play and prize events come from what
             // the SDK raises, such as rewardedShown, and not from asking the mediator for a show.
             m.HasReward("rw-a");
             m.HasInterstitial("in-a");
             m.ShowReward("rw-a", {});
             m.ShowInterstitial("in-a", {});
             m.CancelReward(1001);
         },
         {}},
    };
}

// StartSdk() forgets the events of the initial prefetches, so the first row starts from an empty
// record like the others.
TEST_F(MoPubReportTest, EachStepSendsItsMopubEvent) {
    StartSdk();
    for (const StatCase& c : StatCases()) {
        SCOPED_TRACE(c.name);
        recorder->Clear();
        c.act(*mediator, events());
        EXPECT_EQ(StatNames(), c.sent);
    }
}

// StatNames() cuts each line down to the event name, so the complete form is pinned here once: the
// group is the outer name, and the event name is a key with the value 1.
TEST_F(MoPubReportTest, TheEventsReachHandlersAsGroupAndName) {
    StartSdk();
    events().rewardedShown.Invoke("rw-a");
    EXPECT_EQ(recorder->Summaries(true),
              (Lines{R"(AppMetrica.ReportEvent("mopub",{"mo_pub_reward_start_play_event":1}))"}));
}

// Starts the SDK by hand, since StartSdk() would discard the events under test. Of the eight
// blocks, three rewarded and two interstitial ones give five events; the banners and the block of
// the other network give none.
TEST_F(MoPubReportTest, StartingTheSdkReportsEveryPrefetch) {
    mediator->Initilalize(Blocks(), Config());
    sdk.FinishInitialize();
    EXPECT_EQ(StatNames(),
              (Lines{"mo_pub_reward_loading_start_event", "mo_pub_reward_loading_start_event",
                     "mo_pub_reward_loading_start_event", "mo_pub_interstitial_loading_start_event",
                     "mo_pub_interstitial_loading_start_event"}));
}

// An impression as the SDK raises it, with the exact tracker call expected from it.
struct ImpressionCase {
    const char* name;
    engine::AdImpression impression;
    std::string tracked;  // the tracker's call
};

// Placement and ad type come from the block found by unit id, the rest from the impression: rw-b
// gives 1001 and "rewarded", while 0.25 and "exact" pass through. An unknown unit is still
// reported, with 0 and an empty type. The backslashes are literal text, because the JSON is itself
// a quoted argument, and the revenues are exact in binary, so rounding can't alter the text.
std::vector<ImpressionCase> ImpressionCases() {
    return {
        {"rewarded unit with revenue",
         {"rw-b", 0.25, "exact", "AdNet", "p-1"},
         R"(com.example.Tracker.logAd(java.lang.Integer:1001,"AdNet","p-1",java.lang.Float:0.25,"exact","{\"ad_type\":\"rewarded\"}"))"},
        {"interstitial unit without revenue counts 0",
         {"in-a", std::nullopt, "estimated", "Net2", "p-2"},
         R"(com.example.Tracker.logAd(java.lang.Integer:1010,"Net2","p-2",java.lang.Float:0.0,"estimated","{\"ad_type\":\"interstitial\"}"))"},
        {"unit of no block: placement 0, empty type",
         {"stranger", 1.5, "", "Net3", ""},
         R"(com.example.Tracker.logAd(java.lang.Integer:0,"Net3","",java.lang.Float:1.5,"","{\"ad_type\":\"\"}"))"},
    };
}

TEST_F(MoPubReportTest, ATrackedImpressionIsReportedAsAWatchedAd) {
    StartSdk();
    for (const ImpressionCase& c : ImpressionCases()) {
        SCOPED_TRACE(c.name);
        recorder->Clear();
        events().impressionTracked.Invoke(c.impression);
        EXPECT_EQ(recorder->LinesOf(kTrackerClass).size(), 1u);
        Lines tracked;
        // The summaries can also hold lines of other analytics targets, so only those that start
        // with the tracker class are compared.
        for (const std::string& line : recorder->Summaries(true))
            if (line.starts_with(kTrackerClass)) tracked.push_back(line);
        EXPECT_EQ(tracked, Lines{c.tracked});
    }
}

// Without a type the key stays, with an empty value. The impression of an unknown unit relies on
// this form.
TEST_F(MoPubReportTest, WatchedJsonHoldsOnlyTheAdType) {
    EXPECT_EQ(MoPubMediator::AdWatchedJsonParams{"rewarded"}.ToJson(), R"({"ad_type":"rewarded"})");
    EXPECT_EQ(MoPubMediator::AdWatchedJsonParams{}.ToJson(), R"({"ad_type":""})");
}

// One step and a log line it must leave, looked up by level and text.
struct LogCase {
    const char* name;
    std::function<void(MoPubMediator&, engine::AdNetworkEvents&)> act;
    engine::LogLevel level;
    std::string text;
};

std::vector<LogCase> LogCases() {
    using M = MoPubMediator;
    using E = engine::AdNetworkEvents;
    using L = engine::LogLevel;
    // Only the prefetch rows need whole blocks; the other calls and events work with a unit id.
    const AdBlock rewarded("rw-a", "rewarded", 24, 1001, 0),
        interstitial("in-a", "interstitial", 24, 1010, 0);
    // The prefix isn't uniform: prefetches and SDK events log as "MoPub", the remaining calls as
    // "MoPubMediator". The failed-to-play row also checks that the SDK's error text, here "codec",
    // ends the line.
    return {
        {"prefetch reward", [=](M& m, E&) { m.PrefetchReward(rewarded, false, {}); }, L::Info,
         "AdManager MoPub PrefetchReward rw-a"},
        {"prefetch interstitial", [=](M& m, E&) { m.PrefetchInterstitial(interstitial, false, {}); }, L::Info,
         "AdManager MoPub PrefetchInterstitial in-a"},
        {"show reward", [](M& m, E&) { m.ShowReward("rw-a", {}); }, L::Info,
         "AdManager MoPubMediator ShowReward rw-a"},
        {"show interstitial", [](M& m, E&) { m.ShowInterstitial("in-a", {}); }, L::Info,
         "AdManager MoPubMediator ShowInterstitial"},
        {"show banner", [](M& m, E&) { m.ShowBanner("bn-a", {}); }, L::Info,
         "AdManager MoPubMediator ShowBanner"},
        {"has banner", [](M& m, E&) { m.HasBanner("bn-a"); }, L::Info, "AdManager MoPubMediator HasBanner"},
        {"reward fail", [](M& m, E&) { m.RewardFail("rw-a"); }, L::Info,
         "AdManager MoPubMediator RewardFail"},
        {"reward close", [](M& m, E&) { m.RewardClose("rw-a"); }, L::Info,
         "AdManager MoPubMediator RewardClose rw-a"},
        {"reward received", [](M& m, E&) { m.RewardReceived("rw-a"); }, L::Info,
         "AdManager MoPubMediator RewardReceived rw-a"},
        {"interstitial ok", [](M& m, E&) { m.InterstitialOk("in-a"); }, L::Info,
         "AdManager MoPubMediator InterstitialOk"},
        {"closed event", [](M&, E& e) { e.rewardedClosed.Invoke("rw-a"); }, L::Info,
         "AdManager MoPub OnRewardedVideoClosed"},
        {"failed to play event", [](M&, E& e) { e.rewardedFailedToPlay.Invoke("rw-a", "codec"); }, L::Info,
         "AdManager MoPub OnRewardedVideoFailedToPlay ADUnit ID rw-a error codec"},
        {"interstitial dismissed event", [](M&, E& e) { e.interstitialDismissed.Invoke("in-a"); }, L::Info,
         "AdManager MoPub OnInterstitialDismissed"},
        {"impression event",
         [](M&, E& e) {
             // The empty braces leave the revenue unset; the line must be logged even for an
             // impression with no details.
             e.impressionTracked.Invoke({"rw-a", {}, "", "", ""});
         },
         L::Info, "AdManager MoPub OnImpressionTracked"},
    };
}

TEST_F(MoPubReportTest, EachStepLogsItsLine) {
    StartSdk();
    for (const LogCase& c : LogCases()) {
        SCOPED_TRACE(c.name);
        // Without this a line left by an earlier row could satisfy a later one.
        engine::Logger::ClearRecords();
        c.act(*mediator, events());
        // Checks presence only, so further lines from the same step, such as that of a new request
        // after a close, don't matter.
        EXPECT_TRUE(engine::Logger::Contains(c.level, c.text));
    }
}

}  // namespace
}  // namespace mopub_test
