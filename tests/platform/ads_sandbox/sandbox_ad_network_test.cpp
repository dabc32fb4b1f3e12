// The sandbox as an SDK, without an engine: initialisation, load times and
// fill, and the exact events of a show for every outcome.
#include <gtest/gtest.h>

#include <optional>

#include "platform/ads_sandbox/sandbox_ad_network.h"
#include "tests/platform/ads_sandbox/event_log.h"

namespace {

using engine::ads_sandbox::SandboxAdNetwork;
using engine::ads_sandbox::SandboxAdOptions;
using engine::ads_sandbox::SandboxOutcome;
using Lines = std::vector<std::string>;

// Matches the single decimal of the log's stamps, so each frame has its own distinct time in the
// expected lines.
constexpr double kFrame = 0.1;

// Drives the network by hand, frame by frame. Make comes first, then Initialized, then Loaded for
// each ad needed; Clock comes after these, because their frames would move the time on.
// Initialized and Loaded clear the log, so a test sees only the events of its own steps.
class SandboxNetwork : public ::testing::Test {
protected:
    // Builds both anew, so a test may call it repeatedly. The network comes first because the log
    // subscribes to it on construction.
    void Make(SandboxAdOptions options) {
        network.emplace(options);
        log.emplace(*network);
    }
    // Runs frames of kFrame seconds; the log's clock follows.
    void Run(double seconds) {
        // The 0.5 rounds to the nearest frame: 1.4 / 0.1 comes out just under 14 in floating
        // point, and a bare cast would run 13 frames.
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            ++frame_;
            // Set before Update, so events raised inside it carry the time at the end of that
            // frame. Multiplying the frame count avoids adding up rounding errors.
            log->now = frame_ * kFrame;
            network->Update(kFrame);
        }
    }
    void Initialized() {
        network->Initialize({"init-unit", ""});
        Run(1);
        ASSERT_TRUE(network->IsInitialized());
        log->Clear();
    }
    void Loaded(const std::string& unit, bool rewarded) {
        if (rewarded) network->RequestRewardedVideo(unit);
        else network->RequestInterstitial(unit);
        // One frame more than the load time, so the load has certainly finished.
        Run(network->options().loadSeconds + kFrame);
        ASSERT_TRUE(rewarded ? network->HasRewardedVideo(unit) : network->IsInterstitialReady(unit));
        log->Clear();
    }
    // Starts the log's clock at 0 (events then carry their time since now).
    void Clock() {
        frame_ = 0;
        log->now = 0;
        log->withTimes = true;
    }

    // Empty until Make is called. The log is declared second and so destroyed first, while the
    // network still exists.
    std::optional<SandboxAdNetwork> network;
    std::optional<adsandboxtest::EventLog> log;

private:
    int frame_ = 0;
};

// With these times an ad shown at 0.1 s ends at 2.1 s. By default it waits for CloseShownAd.
SandboxAdOptions Options(SandboxOutcome outcome = SandboxOutcome::Player) {
    SandboxAdOptions o;
    o.loadSeconds = 1.5;
    o.adSeconds = 2;
    o.outcome = outcome;
    return o;
}

// Of two calls made before initialisation completes, the first counts: only its unit is announced,
// once. It completes after more than one frame and within three.
TEST_F(SandboxNetwork, InitialisesAMomentLaterAndOnlyOnce) {
    Make(Options());
    network->Initialize({"first-unit", ""});
    network->Initialize({"second-unit", ""});
    EXPECT_FALSE(network->IsInitialized());
    EXPECT_TRUE(log->lines.empty()) << "no event inside the call";
    Run(0.1);
    EXPECT_FALSE(network->IsInitialized());
    Run(0.2);
    EXPECT_TRUE(network->IsInitialized());
    Run(1);
    EXPECT_EQ(log->lines, (Lines{"initialized first-unit"}));
}

// Such requests are refused in the next Update; they are not kept until initialisation.
TEST_F(SandboxNetwork, RequestBeforeInitialisationFails) {
    Make(Options());
    network->RequestRewardedVideo("r");
    network->RequestInterstitial("i");
    EXPECT_TRUE(log->lines.empty());
    Run(0.1);
    EXPECT_EQ(log->lines, (Lines{"rewardedFailed r / sdk not initialized", "interstitialFailed i / sdk not initialized"}));
}

TEST_F(SandboxNetwork, LoadsTakeTheLoadTimeOfRealSeconds) {
    for (bool rewarded : {true, false}) {
        SCOPED_TRACE(rewarded ? "rewarded" : "interstitial");
        Make(Options());
        Initialized();
        Clock();
        auto ready = [&] { return rewarded ? network->HasRewardedVideo("u") : network->IsInterstitialReady("u"); };
        if (rewarded) network->RequestRewardedVideo("u");
        else network->RequestInterstitial("u");
        // Fourteen frames are one short of the 1.5 s load; the fifteenth, below, delivers the ad
        // and its event together.
        Run(1.4);
        EXPECT_FALSE(ready());
        EXPECT_TRUE(log->lines.empty());
        Run(0.1);
        EXPECT_TRUE(ready());
        EXPECT_EQ(log->lines, (Lines{rewarded ? "1.5 rewardedLoaded u" : "1.5 interstitialLoaded u"}));
    }
}

TEST_F(SandboxNetwork, WithoutFillLoadsFailAfterTheLoadTime) {
    SandboxAdOptions o = Options();
    o.fill = false;
    Make(o);
    Initialized();
    Clock();
    network->RequestRewardedVideo("r");
    network->RequestInterstitial("i");
    // Twice the load time, which also shows that a failed load is reported once and not retried by
    // itself.
    Run(3);
    EXPECT_FALSE(network->HasRewardedVideo("r"));
    EXPECT_FALSE(network->IsInterstitialReady("i"));
    EXPECT_EQ(log->lines, (Lines{"1.5 rewardedFailed r / no fill", "1.5 interstitialFailed i / no fill"}));
}

// The second request, at 1.0 s, neither pushes the load back to 2.5 s nor adds an event of its
// own. The third, at 2.0 s, finds the ad loaded and is answered in the next frame, at 2.1 s.
TEST_F(SandboxNetwork, RepeatedRequestsAreAnsweredByTheLoadUnderWayOrAtOnceWhenLoaded) {
    Make(Options());
    Initialized();
    Clock();
    network->RequestRewardedVideo("u");
    Run(1);
    network->RequestRewardedVideo("u");  // does not restart the load
    Run(1);
    EXPECT_EQ(log->lines, (Lines{"1.5 rewardedLoaded u"}));
    network->RequestRewardedVideo("u");
    EXPECT_EQ(log->lines.size(), 1u);
    Run(0.1);
    EXPECT_EQ(log->lines, (Lines{"1.5 rewardedLoaded u", "2.1 rewardedLoaded u"}));
}

TEST_F(SandboxNetwork, ShowingWhatIsNotLoadedFailsInTheNextUpdate) {
    Make(Options());
    Initialized();
    network->ShowRewardedVideo("r");
    network->ShowInterstitial("i");
    EXPECT_TRUE(log->lines.empty());
    EXPECT_FALSE(network->isShowing());
    Run(0.1);
    // A rewarded ad has its own event for a failed show, while an interstitial reports it through
    // the same event as a failed load.
    EXPECT_EQ(log->lines, (Lines{"rewardedFailedToPlay r / no ad loaded", "interstitialFailed i / no ad loaded"}));
}

TEST_F(SandboxNetwork, AShowUsesUpTheLoadedAdAndASecondShowMeanwhileFails) {
    Make(Options(SandboxOutcome::Watch));
    Initialized();
    Loaded("a", true);
    Loaded("b", false);
    network->ShowRewardedVideo("a");
    EXPECT_FALSE(network->HasRewardedVideo("a"));
    EXPECT_TRUE(network->isShowing());
    // Refused because "a" counts as showing from the call itself, before its shown event has been
    // raised.
    network->ShowInterstitial("b");
    EXPECT_TRUE(network->IsInterstitialReady("b")) << "a refused show leaves the other ad loaded";
    Run(0.1);
    // The refusal comes first although it was asked for second.
    EXPECT_EQ(log->lines, (Lines{"interstitialFailed b / another ad is showing", "rewardedShown a",
                                 "impression a 0.012 estimated sandbox sandbox-a"}));
    // Passes the end of the 2 s ad, which frees the network for another show.
    Run(3);
    EXPECT_FALSE(network->isShowing());
    network->ShowRewardedVideo("a");
    // Removes the lines of the first show; the refusal of the second is raised only in the next
    // Update.
    log->Clear();
    Run(0.1);
    EXPECT_EQ(log->lines, (Lines{"rewardedFailedToPlay a / no ad loaded"}));
}

TEST_F(SandboxNetwork, HandlersMayRequestAgainWhenAnAdCloses) {
    Make(Options(SandboxOutcome::Watch));
    Initialized();
    Loaded("u", true);
    // The new request is made from inside the Update that closes the ad, so the network has to
    // accept it while it is still raising events.
    network->events().rewardedClosed.Subscribe([this](const std::string& unit) { network->RequestRewardedVideo(unit); });
    network->ShowRewardedVideo("u");
    Clock();
    Run(2.1);
    EXPECT_EQ(log->lines.back(), "2.1 rewardedClosed u");
    Run(1.5);
    EXPECT_EQ(log->lines.back(), "3.6 rewardedLoaded u") << "the load counts from the frame after the request";
    EXPECT_TRUE(network->HasRewardedVideo("u"));
}

// ---- the events of one show, for every outcome ----

struct ShowCase {
    const char* name;
    bool rewarded;
    SandboxOutcome outcome;
    // Empty means the button is never pressed.
    std::optional<double> closeAt;  // seconds after the show when the close button is pressed
    Lines expected;                 // with their times, seconds after the show
    bool stillShowing = false;      // after 4 s
};

// Carries no time, so rows put their own in front. It is defined above the table because globals
// in one source file are initialised in order, and the table uses it.
const std::string kImpression = "impression u 0.012 estimated sandbox sandbox-u";

const ShowCase kShowCases[] = {
    {"RewardedWatched", true, SandboxOutcome::Watch, {},
     {"0.1 rewardedShown u", "0.1 " + kImpression, "2.1 rewardReceived u coins 1", "2.1 rewardedClosed u"}},
    {"RewardedClosedEarlyByItself", true, SandboxOutcome::CloseEarly, {},
     {"0.1 rewardedShown u", "0.1 " + kImpression, "1.1 rewardedClosed u"}},
    {"RewardedFailsToPlay", true, SandboxOutcome::FailToPlay, {},
     {"0.1 rewardedFailedToPlay u / sandbox outcome fail_to_play"}},
    {"RewardedPlayerClosesBeforeTheEnd", true, SandboxOutcome::Player, 1.0,
     {"0.1 rewardedShown u", "0.1 " + kImpression, "1.1 rewardedClosed u"}},
    {"RewardedPlayerClosesAfterTheReward", true, SandboxOutcome::Player, 3.0,
     {"0.1 rewardedShown u", "0.1 " + kImpression, "2.1 rewardReceived u coins 1", "3.1 rewardedClosed u"}},
    {"RewardedPlayerNeverCloses", true, SandboxOutcome::Player, {},
     {"0.1 rewardedShown u", "0.1 " + kImpression, "2.1 rewardReceived u coins 1"}, true},
    {"RewardedPlayerPressesCloseBeforeItAppears", true, SandboxOutcome::Player, 0.0,
     {"0.1 rewardedShown u", "0.1 " + kImpression, "0.2 rewardedClosed u"}},
    {"InterstitialWatched", false, SandboxOutcome::Watch, {},
     {"0.1 interstitialShown u", "0.1 " + kImpression, "2.1 interstitialDismissed u"}},
    {"InterstitialClosedEarlyByItself", false, SandboxOutcome::CloseEarly, {},
     {"0.1 interstitialShown u", "0.1 " + kImpression, "1.1 interstitialDismissed u"}},
    {"InterstitialFailsToPlay", false, SandboxOutcome::FailToPlay, {},
     {"0.1 interstitialFailed u / sandbox outcome fail_to_play"}},
    {"InterstitialPlayerClosesAtOnce", false, SandboxOutcome::Player, 0.1,
     {"0.1 interstitialShown u", "0.1 " + kImpression, "0.2 interstitialDismissed u"}},
    {"InterstitialPlayerNeverCloses", false, SandboxOutcome::Player, {},
     {"0.1 interstitialShown u", "0.1 " + kImpression}, true},
};

// Joins the frame-driven fixture with gtest's parameter interface, so each table row runs as a
// test with its own fresh network.
class SandboxShow : public SandboxNetwork, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(SandboxShow, RaisesExactlyTheseEvents) {
    const ShowCase& c = GetParam();
    Make(Options(c.outcome));
    Initialized();
    Loaded("u", c.rewarded);
    Clock();
    if (c.rewarded) network->ShowRewardedVideo("u");
    else network->ShowInterstitial("u");
    EXPECT_TRUE(log->lines.empty()) << "no event inside the call";
    // Forty frames make the 4 s after which stillShowing is checked.
    for (int frame = 0; frame < 40; ++frame) {
        // The press comes before the frame runs, so its effect carries that frame's end time: 1.0
        // s is frame index 10 and the close is logged at 1.1 s.
        if (c.closeAt && frame == static_cast<int>(*c.closeAt / kFrame + 0.5)) network->CloseShownAd();
        Run(kFrame);
    }
    EXPECT_EQ(log->lines, c.expected);
    EXPECT_EQ(network->isShowing(), c.stillShowing);
    // The loaded ad is used up whatever the outcome, even when it fails to play.
    EXPECT_FALSE(c.rewarded ? network->HasRewardedVideo("u") : network->IsInterstitialReady("u"));
}

// The row's name becomes part of the test name, so it must be unique and made only of characters
// gtest accepts there, without spaces.
INSTANTIATE_TEST_SUITE_P(Outcomes, SandboxShow, ::testing::ValuesIn(kShowCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
