// The MoPub mediator's flows: starting the SDK, shows and their outcomes,
// play on load (one answer per request), cancelling, banners.
#include <functional>

#include "mopub_fixture.h"

namespace mopub_test {
namespace {

// Plays both sides of the mediator: the tests make the application's calls, raise the SDK's events
// by hand, then compare the actions the SDK recorded with the answers that reached the callbacks.
// A show or a play-on-load request registers a callback, and a later event of that unit settles
// it, so the order of the raised events decides the result. Tables hold such orders. Their loops
// call Restart() before a row, because a callback still waiting from one row would change the
// next.
class MoPubMediatorTest : public MoPubTest {};

TEST_F(MoPubMediatorTest,
       StartingLoadsAdaptersThenPrefetchesRewardedThenInterstitialsAndShowsTheFirstBanner) {
    mediator->Initilalize(Blocks(), Config());
    // Until the SDK reports that it is up, starting it is the only action; adapters and ads wait
    // for that event.
    EXPECT_EQ(sdk.actions(), (Lines{"Initialize mopub-android store-9"}));
    sdk.ClearCalls();

    sdk.FinishInitialize();
    // The whole list is compared, so the order counts: adapters of the three formats first, then
    // the requests. Only bn-a of the two banners is requested, 720 wide as no screen width was
    // given, and zz-other appears nowhere.
    EXPECT_EQ(sdk.actions(),
              (Lines{"LoadRewardedAdapters rw-a,rw-b,rw-c", "LoadInterstitialAdapters in-a,in-b",
                     "LoadBannerAdapters bn-a,bn-b", "RequestRewardedVideo rw-a", "RequestRewardedVideo rw-b",
                     "RequestRewardedVideo rw-c", "RequestInterstitial in-a", "RequestInterstitial in-b",
                     "RequestBanner bn-a BottomCenter 720x90"}));
    EXPECT_EQ(Infos("AdManager MoPub OnSdkInitialized"), 1);
}

// Of the four combinations only debug without Android ids selects the second unit id; outside
// debug, useAndroidIds has no effect.
TEST_F(MoPubMediatorTest, TheSdkUnitIdFollowsTheDebugSwitch) {
    struct Case {
        bool isDebug, useAndroidIds;
        const char* initialize;
    };
    for (const Case& c : {Case{false, true, "Initialize mopub-android store-9"},
                          Case{false, false, "Initialize mopub-android store-9"},
                          Case{true, true, "Initialize mopub-android store-9"},
                          Case{true, false, "Initialize mopub-ios store-9"}}) {
        SCOPED_TRACE(c.initialize + std::string(c.isDebug ? " debug" : "") +
                     (c.useAndroidIds ? " android" : ""));
        // The SDK is never completed in this test, so each new mediator finds it not yet up and
        // starts it again. Clearing the calls afterwards removes the previous round's start.
        mediator = std::make_unique<MoPubMediator>(sdk);
        sdk.ClearCalls();
        AdsModule::AdsConfig config = Config();
        config.isDebug = c.isDebug;
        config.useAndroidIds = c.useAndroidIds;
        mediator->Initilalize(Blocks(), config);
        EXPECT_EQ(sdk.actions(), Lines{c.initialize});
    }
}

TEST_F(MoPubMediatorTest, InitialisingTwiceBeforeTheSdkIsUpStartsItOnceWithOneSetOfHandlers) {
    mediator->Initilalize(Blocks(), Config());
    mediator->Initilalize(Blocks(), Config());
    sdk.FinishInitialize();
    // Each line that matches adds 1. Two sets of handlers would both react to the one initialized
    // event and give 2.
    int adapterLoads = 0;
    for (const std::string& line : sdk.actions()) adapterLoads += line.starts_with("LoadRewardedAdapters");
    EXPECT_EQ(adapterLoads, 1);

    // Once it is up, a further call does nothing at all.
    sdk.ClearCalls();
    // The empty block map would replace the real one if this call went further than its first
    // check.
    mediator->Initilalize({}, Config());
    // calls() is compared here instead of actions() because it also holds questions such as
    // IsInitialized, which proves that nothing follows the question.
    EXPECT_EQ(sdk.calls(), (Lines{"IsInitialized"}));
}

TEST_F(MoPubMediatorTest, TheBannerSpansTheGivenScreenWidth) {
    // Has to come before StartSdk(), which already requests the first banner. The width replaces
    // the default 720, while the height stays 90.
    mediator->SetScreenWidth([] { return 1080; });
    StartSdk();
    mediator->ShowBanner("bn-b", Keep());
    EXPECT_EQ(sdk.actions(), (Lines{"RequestBanner bn-b BottomCenter 1080x90"}));
    // Requesting a banner gives its callback no answer.
    EXPECT_TRUE(answers.empty());
    // True even for an id of no block, so this result says nothing about a particular banner being
    // loaded.
    EXPECT_TRUE(mediator->HasBanner("anything"));
}

// The flag chooses between hiding and destroying in the SDK. Both paths log the same DestroyBanner
// line, hence the count of 2.
TEST_F(MoPubMediatorTest, HidingABannerDestroysItOnlyWhenAsked) {
    StartSdk();
    mediator->HideBanner("bn-a", false);
    mediator->HideBanner("bn-a", true);
    EXPECT_EQ(sdk.actions(), (Lines{"HideBanner bn-a", "DestroyBanner bn-a"}));
    EXPECT_EQ(Infos("AdManager MoPub DestroyBanner"), 2);
}

TEST_F(MoPubMediatorTest, ShowsBeforeTheSdkIsUpOnlyLog) {
    const std::vector<std::function<void(MoPubMediator&, AdsModule::AdCallback)>> shows = {
        [](MoPubMediator& m, AdsModule::AdCallback cb) { m.ShowReward("rw-a", cb); },
        [](MoPubMediator& m, AdsModule::AdCallback cb) { m.ShowInterstitial("in-a", cb); },
        [](MoPubMediator& m, AdsModule::AdCallback cb) { m.ShowBanner("bn-a", cb); },
    };
    // Initialisation has begun but is not finished, which is the state the three shows must
    // refuse.
    mediator->Initilalize(Blocks(), Config());
    for (std::size_t i = 0; i < shows.size(); ++i) {
        SCOPED_TRACE(i);
        Forget();
        shows[i](*mediator, Keep());
        EXPECT_EQ(sdk.actions(), Lines{});
        EXPECT_EQ(Infos("AdManager MoPubMediator NOT INITIALIZED"), 1);
    }
    // Nothing was registered either: outcomes of those units reach no one.
    sdk.FinishInitialize();
    events().rewardReceived.Invoke("rw-a", "coins", 1);
    events().interstitialShown.Invoke("in-a");
    EXPECT_TRUE(answers.empty());
}

// Only rw-a and in-b are made ready, so the other unit of each placement must still say no:
// readiness belongs to a unit, not to its placement.
TEST_F(MoPubMediatorTest, ReadinessIsTheSdksAnswer) {
    StartSdk();
    sdk.SetRewardedReady("rw-a", true);
    sdk.SetInterstitialReady("in-b", true);
    EXPECT_TRUE(mediator->HasReward("rw-a"));
    EXPECT_FALSE(mediator->HasReward("rw-b"));
    EXPECT_TRUE(mediator->HasInterstitial("in-b"));
    EXPECT_FALSE(mediator->HasInterstitial("in-a"));
    EXPECT_EQ(Infos("AdManager MoPub IsHasReward rw-a"), 1);
    EXPECT_EQ(Infos("AdManager MoPubMediator HasInterstitial"), 2);
}

// ---- a shown ad and its outcome ----

struct OutcomeCase {
    const char* name;
    bool rewarded;
    // Raises the SDK's events for the unit just shown, in the order under test.
    std::function<void(engine::AdNetworkEvents&, const std::string&)> events;
    // Empty when the callback must still be waiting after these events.
    Statuses answers;
    // Empty when the events must not lead to a new request.
    Lines afterShow;  // what the mediator asked of the SDK after the show
};

std::vector<OutcomeCase> OutcomeCases() {
    using E = engine::AdNetworkEvents;
    using S = const std::string&;
    return {
        {"rewarded: shown, reward, closed gives one Ok and a new request",
         true,
         [](E& e, S u) {
             // The reward settles the callback with Ok. The close that follows finds no callback
             // to answer but still requests the unit again.
             e.rewardedShown.Invoke(u);
             e.rewardReceived.Invoke(u, "coins", 5);
             e.rewardedClosed.Invoke(u);
         },
         {AdStatus::Ok},
         {"RequestRewardedVideo rw-a"}},
        {"rewarded: closed before the reward gives one Closed",
         true,
         [](E& e, S u) {
             // The same three events with the last two swapped: the close now settles the callback
             // with Closed, and the late reward can't change that.
             e.rewardedShown.Invoke(u);
             e.rewardedClosed.Invoke(u);
             e.rewardReceived.Invoke(u, "coins", 5);
         },
         {AdStatus::Closed},
         {"RequestRewardedVideo rw-a"}},
        {"rewarded: failing to play gives Failed and a new request",
         true,
         [](E& e, S u) { e.rewardedFailedToPlay.Invoke(u, "broken"); },
         {AdStatus::Failed},
         {"RequestRewardedVideo rw-a"}},
        {"rewarded: clicks and leaving the app change nothing",
         true,
         [](E& e, S u) {
             // Being shown is no outcome for a rewarded ad, so the callback still waits after
             // these events.
             e.rewardedShown.Invoke(u);
             e.rewardedClicked.Invoke(u);
             e.leavingApplication.Invoke(u);
         },
         {},
         {}},
        {"interstitial: shown, dismissed gives one Ok and a new request",
         false,
         [](E& e, S u) {
             // An interstitial is different: being shown already answers Ok, and the dismissal
             // only brings the new request. Dismissed without that event, it answers Failed, as
             // the next row shows. A failure while it is waiting also answers Failed, but without
             // a new request.
             e.interstitialShown.Invoke(u);
             e.interstitialClicked.Invoke(u);
             e.interstitialDismissed.Invoke(u);
         },
         {AdStatus::Ok},
         {"RequestInterstitial in-a"}},
        {"interstitial: dismissed without being shown gives Failed",
         false,
         [](E& e, S u) { e.interstitialDismissed.Invoke(u); },
         {AdStatus::Failed},
         {"RequestInterstitial in-a"}},
        {"interstitial: a failure while shown gives Failed",
         false,
         [](E& e, S u) { e.interstitialFailed.Invoke(u, "NO_FILL"); },
         {AdStatus::Failed},
         {}},
    };
}

TEST_F(MoPubMediatorTest, AShownAdIsAnsweredOnceByItsFirstOutcome) {
    for (const OutcomeCase& c : OutcomeCases()) {
        SCOPED_TRACE(c.name);
        // The row with clicks leaves the callback of rw-a waiting; with the same mediator a later
        // show of rw-a would keep that old callback.
        Restart();
        const std::string unit = c.rewarded ? "rw-a" : "in-a";
        if (c.rewarded)
            mediator->ShowReward(unit, Keep());
        else
            mediator->ShowInterstitial(unit, Keep());
        EXPECT_EQ(sdk.actions(), (Lines{(c.rewarded ? "ShowRewardedVideo " : "ShowInterstitial ") + unit}));
        // Drops the show itself, so that afterShow lists only what the events caused.
        sdk.ClearCalls();
        c.events(events(), unit);
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(sdk.actions(), c.afterShow);
    }
}

// The second show still goes to the SDK; only its callback is dropped, with a warning. Callers
// can't count on an answer for a repeated show.
TEST_F(MoPubMediatorTest, ASecondShowOfAUnitInProgressWarnsAndKeepsTheFirstCallback) {
    StartSdk();
    // A separate list, so that the test can tell which of the two callbacks was kept.
    Statuses second;
    mediator->ShowReward("rw-a", Keep());
    mediator->ShowReward("rw-a", [&](AdStatus s) { second.push_back(s); });
    EXPECT_EQ(Warnings("Reward video with id rw-a already in proccessing"), 1);
    EXPECT_EQ(sdk.actions(), (Lines{"ShowRewardedVideo rw-a", "ShowRewardedVideo rw-a"}));
    events().rewardReceived.Invoke("rw-a", "coins", 1);
    EXPECT_EQ(answers, Statuses{AdStatus::Ok});
    EXPECT_TRUE(second.empty());

    mediator->ShowInterstitial("in-a", Keep());
    mediator->ShowInterstitial("in-a", Keep());
    EXPECT_EQ(Warnings("Interstitial video with id in-a already in proccessing"), 1);
}

// The mediator passes an unknown unit on to the SDK but registers no callback for it, so even a
// reward for that unit answers no one.
TEST_F(MoPubMediatorTest, AUnitOfNoBlockIsShownWithoutACallback) {
    StartSdk();
    mediator->ShowReward("stranger", Keep());
    mediator->ShowInterstitial("stranger-i", Keep());
    EXPECT_EQ(sdk.actions(), (Lines{"ShowRewardedVideo stranger", "ShowInterstitial stranger-i"}));
    events().rewardReceived.Invoke("stranger", "coins", 1);
    events().interstitialShown.Invoke("stranger-i");
    EXPECT_TRUE(answers.empty());
}

// Only the expired unit is requested, not the other candidates of its placement, and the request
// doesn't show anything.
TEST_F(MoPubMediatorTest, ExpiredUnitsAreRequestedAgain) {
    StartSdk();
    events().rewardedExpired.Invoke("rw-b");
    events().interstitialExpired.Invoke("in-b");
    EXPECT_EQ(sdk.actions(), (Lines{"RequestRewardedVideo rw-b", "RequestInterstitial in-b"}));
}

TEST_F(MoPubMediatorTest, EventsQueuedForTheFrameReachTheMediatorThen) {
    StartSdk();
    mediator->ShowReward("rw-a", Keep());
    // Queues the event instead of raising it; the answer must arrive during Update() and not
    // before.
    sdk.RaiseOnUpdate([](engine::AdNetworkEvents& e) { e.rewardReceived.Invoke("rw-a", "coins", 1); });
    EXPECT_TRUE(answers.empty());
    sdk.Update(1.0 / 60);
    EXPECT_EQ(answers, Statuses{AdStatus::Ok});
}

TEST_F(MoPubMediatorTest, DestroyingTheMediatorLeavesTheSdksEvents) {
    StartSdk();
    // Shows that handlers were there at first; otherwise the checks below would pass without
    // proving anything.
    EXPECT_TRUE(events().rewardedClosed.HasHandlers());
    // The SDK outlives the mediator, so a handler left behind would call into a destroyed object
    // at the next event.
    mediator.reset();
    EXPECT_FALSE(events().initialized.HasHandlers());
    EXPECT_FALSE(events().rewardedClosed.HasHandlers());
    EXPECT_FALSE(events().interstitialShown.HasHandlers());
    EXPECT_FALSE(events().impressionTracked.HasHandlers());
    events().rewardedClosed.Invoke("rw-a");  // reaches nothing, crashes nothing
}

// ---- play on load ----

// Rewarded and interstitial play on load work alike; a kind names the calls.
struct Kind {
    const char* name;
    std::string a, b;  // two candidates of one placement
    int placement;
    // Always asks for play on load; the last argument is the callback of the request.
    std::function<void(MoPubMediator&, const AdBlock&, AdsModule::AdCallback)> prefetch;
    std::function<void(MoPubMediator&, int)> cancel;
    // `finished` is the event that answers Ok: the reward for a rewarded ad, being shown for an
    // interstitial.
    std::function<void(engine::AdNetworkEvents&, const std::string&)> loaded, failed, finished;
    // Ends with a space, so adding a unit id gives the complete SDK line and the bare text serves
    // as a prefix to search by.
    std::string showLine;  // the SDK call of a show, without the unit
};

std::vector<Kind> Kinds() {
    using E = engine::AdNetworkEvents;
    using S = const std::string&;
    return {
        {"rewarded", "rw-a", "rw-b", 1001,
         [](MoPubMediator& m, const AdBlock& b, AdsModule::AdCallback cb) { m.PrefetchReward(b, true, cb); },
         [](MoPubMediator& m, int p) { m.CancelReward(p); }, [](E& e, S u) { e.rewardedLoaded.Invoke(u); },
         [](E& e, S u) { e.rewardedFailed.Invoke(u, "no fill"); },
         [](E& e, S u) { e.rewardReceived.Invoke(u, "coins", 1); }, "ShowRewardedVideo "},
        {"interstitial", "in-a", "in-b", 1010,
         [](MoPubMediator& m, const AdBlock& b, AdsModule::AdCallback cb) {
             m.PrefetchInterstitial(b, true, cb);
         },
         [](MoPubMediator& m, int p) { m.CancelInterstitial(p); },
         [](E& e, S u) { e.interstitialLoaded.Invoke(u); },
         [](E& e, S u) { e.interstitialFailed.Invoke(u, "NO_FILL"); },
         [](E& e, S u) { e.interstitialShown.Invoke(u); }, "ShowInterstitial "},
    };
}

// One order of events for a placement with two waiting candidates. The cases name only a and b, so
// each of them runs for both kinds.
struct PlayOnLoadCase {
    const char* name;
    // After both candidates of the placement were asked to play on load
    // with one callback.
    std::function<void(const Kind&, MoPubMediator&, engine::AdNetworkEvents&)> then;
    Statuses answers;
    // In order of showing; {1} for the rewarded kind means the single line "ShowRewardedVideo
    // rw-b".
    std::vector<int> shown;  // which candidates were shown: 0 = a, 1 = b
};

std::vector<PlayOnLoadCase> PlayOnLoadCases() {
    using E = engine::AdNetworkEvents;
    return {
        {"the first to load plays; the other's later load only refreshes the cache",
         [](const Kind& k, MoPubMediator&, E& e) {
             // b loads first and is played, which settles which candidate plays. The later load of
             // a must not start a second ad, and the outcome of b gives the one Ok.
             k.loaded(e, k.b);
             k.loaded(e, k.a);
             k.finished(e, k.b);
         },
         {AdStatus::Ok},
         {1}},
        {"one fails, the other loads and plays: only the played ad's outcome",
         [](const Kind& k, MoPubMediator&, E& e) {
             // The failure of a is held back because b can still load; the callback hears only how
             // b ends.
             k.failed(e, k.a);
             k.loaded(e, k.b);
             k.finished(e, k.b);
         },
         {AdStatus::Ok},
         {1}},
        {"one fails, nothing else yet: no answer",
         [](const Kind& k, MoPubMediator&, E& e) { k.failed(e, k.b); },
         {},
         {}},
        {"every candidate fails: one Failed",
         [](const Kind& k, MoPubMediator&, E& e) {
             // Each failure takes one candidate away, and Failed is sent when the last is gone:
             // nothing after a, one answer after b.
             k.failed(e, k.a);
             k.failed(e, k.b);
             k.failed(e, k.a);  // a late repeat finds nothing
         },
         {AdStatus::Failed},
         {}},
        {"the played candidate's load failure afterwards changes nothing",
         [](const Kind& k, MoPubMediator&, E& e) {
             // With a already playing, the failure of b must not be reported as Failed. No outcome
             // of a is raised, so the answer is still open.
             k.loaded(e, k.a);
             k.failed(e, k.b);
         },
         {},
         {0}},
        {"cancelled while loading: the load plays nothing and answers nothing",
         [](const Kind& k, MoPubMediator& m, E& e) {
             // Cancelling goes by placement and so drops both candidates: a loads without being
             // played, and the failure of b has no request left to answer.
             k.cancel(m, k.placement);
             k.loaded(e, k.a);
             k.failed(e, k.b);
         },
         {},
         {}},
        {"cancelling another placement keeps this request",
         [](const Kind& k, MoPubMediator& m, E& e) {
             // No block has this placement, so the waiting request must be untouched.
             k.cancel(m, 4242);
             k.loaded(e, k.a);
             k.finished(e, k.a);
         },
         {AdStatus::Ok},
         {0}},
    };
}

// Runs the seven cases for both kinds, fourteen rounds in all.
TEST_F(MoPubMediatorTest, PlayOnLoadAnswersEachRequestOnce) {
    const auto blocks = Blocks();
    for (const Kind& kind : Kinds()) {
        for (const PlayOnLoadCase& c : PlayOnLoadCases()) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            Restart();
            // Both candidates share this callback, so a second answer to the one request would
            // show up as an extra entry in `answers`.
            const AdsModule::AdCallback callback = Keep();
            kind.prefetch(*mediator, blocks.at(kind.a), callback);
            kind.prefetch(*mediator, blocks.at(kind.b), callback);
            sdk.ClearCalls();

            c.then(kind, *mediator, events());
            EXPECT_EQ(answers, c.answers);
            Lines shown;
            // Keeps only the shows, since events may also cause other SDK calls that these cases
            // don't judge.
            for (const std::string& line : sdk.actions())
                if (line.starts_with(kind.showLine)) shown.push_back(line);
            Lines expected;
            for (int i : c.shown) expected.push_back(kind.showLine + (i == 0 ? kind.a : kind.b));
            EXPECT_EQ(shown, expected);
        }
    }
}

// Asking again for a unit that already waits doesn't replace its callback: the load plays the ad
// once and the Ok goes to the first caller, while the second hears nothing.
TEST_F(MoPubMediatorTest, APlayOnLoadUnitAskedAgainKeepsItsFirstCallback) {
    const auto blocks = Blocks();
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        Restart();
        Statuses second;
        kind.prefetch(*mediator, blocks.at(kind.a), Keep());
        kind.prefetch(*mediator, blocks.at(kind.a), [&](AdStatus s) { second.push_back(s); });
        kind.loaded(events(), kind.a);
        kind.finished(events(), kind.a);
        EXPECT_EQ(answers, Statuses{AdStatus::Ok});
        EXPECT_TRUE(second.empty());
    }
}

TEST_F(MoPubMediatorTest, RequestsOfTwoPlacementsAreAnsweredApart) {
    StartSdk();
    const auto blocks = Blocks();
    Statuses other;
    // Only rw-a is asked to play for placement 1001, so its failure alone is enough for Failed;
    // rw-b was not part of this request.
    mediator->PrefetchReward(blocks.at("rw-a"), true, Keep());
    mediator->PrefetchReward(blocks.at("rw-c"), true, [&](AdStatus s) { other.push_back(s); });
    events().rewardedLoaded.Invoke("rw-c");  // plays for placement 1020 only
    events().rewardedFailed.Invoke("rw-a", "no fill");
    events().rewardReceived.Invoke("rw-c", "coins", 1);
    EXPECT_EQ(answers, Statuses{AdStatus::Failed});
    EXPECT_EQ(other, Statuses{AdStatus::Ok});
}

// With the flag off the request still goes to the SDK, but the callback isn't used: neither a load
// nor a failure answers it.
TEST_F(MoPubMediatorTest, ALoadWithoutPlayOnLoadShowsNothing) {
    StartSdk();
    mediator->PrefetchReward(Blocks().at("rw-a"), false, Keep());
    mediator->PrefetchInterstitial(Blocks().at("in-a"), false, Keep());
    EXPECT_EQ(sdk.actions(), (Lines{"RequestRewardedVideo rw-a", "RequestInterstitial in-a"}));
    sdk.ClearCalls();
    events().rewardedLoaded.Invoke("rw-a");
    events().interstitialLoaded.Invoke("in-a");
    events().rewardedFailed.Invoke("rw-a", "no fill");
    EXPECT_EQ(sdk.actions(), Lines{});
    EXPECT_TRUE(answers.empty());
}

TEST_F(MoPubMediatorTest, CancellingDropsAShownAdsCallback) {
    StartSdk();
    mediator->ShowReward("rw-b", Keep());
    mediator->ShowInterstitial("in-a", Keep());
    // rw-b belongs to placement 1001 and in-a to 1010, so the two cancels cover both shows.
    // Otherwise the close below would answer Closed and the interstitial's event Ok.
    mediator->CancelReward(1001);
    mediator->CancelInterstitial(1010);
    events().rewardedClosed.Invoke("rw-b");
    events().interstitialShown.Invoke("in-a");
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(Infos("AdManager MoPubMediator Cancel reward for placementId 1001"), 1);
    EXPECT_EQ(Infos("AdManager MoPubMediator Cancel interstitial for placementId 1010"), 1);
}

}  // namespace
}  // namespace mopub_test
