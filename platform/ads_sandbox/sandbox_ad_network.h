// The desktop's ad network: a sandbox that behaves like an ad SDK without
// reaching any server, so the game shows (test) ads offline.
//
// It initialises a moment after Initialize, loads a requested unit in
// ad_sandbox_load_seconds of real time (or fails it when ad_sandbox_fill is
// false), and shows a loaded ad as a full-screen overlay over the game: a
// darkened backdrop that takes every press, and a card marked "TEST AD" with
// the kind of ad, a countdown, the unit id and a close button. What happens
// once it is on screen is ad_sandbox_outcome:
//   "player"        the person at the window closes it; a rewarded ad closed
//                   before its countdown ends gives no reward
//   "watch"         it closes itself when the countdown ends (reward granted)
//   "close_early"   it closes itself halfway through (no reward)
//   "fail_to_play"  a show fails at once (rewardedFailedToPlay / interstitialFailed)
//
// Events of a rewarded show: rewardedShown and impressionTracked when it
// appears; rewardReceived(unit, "coins", 1) when the countdown ends;
// rewardedClosed when it closes. Of an interstitial: interstitialShown and
// impressionTracked, then interstitialDismissed. Like every SDK here, events
// are raised in Update, never inside the call that caused them.
//
// The overlay needs an engine (AttachTo). Its objects are made when an ad
// appears, kept across screen loads and destroyed when it closes. Headless,
// the objects exist and take presses; nothing is drawn. Their names are
// stable, for bots and tests:
//   "SandboxAd"                       root: a canvas above every other one
//   "SandboxAd/Backdrop"              full-screen darkening, blocks input
//   "SandboxAd/Card"                  the ad's card
//   "SandboxAd/Card/Badge"            the "TEST AD" mark (label: .../Badge/Label)
//   "SandboxAd/Card/Title"            "Sandbox rewarded video" / "Sandbox interstitial"
//   "SandboxAd/Card/Video/Progress"   bar filling with the countdown
//   "SandboxAd/Card/Countdown"        "Reward in 4 s" / "Ends in 4 s", then done
//   "SandboxAd/Card/Unit"             the unit id and the outcome, small
//   "SandboxAd/Card/CloseButton"      closes the ad (label: .../CloseButton/Label)
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ad_network.h"
#include "platform/settings.h"

namespace engine {
class Engine;
}

namespace engine::ads_sandbox {

inline constexpr const char* kFillSetting = "ad_sandbox_fill";
inline constexpr const char* kLoadSecondsSetting = "ad_sandbox_load_seconds";
inline constexpr const char* kOutcomeSetting = "ad_sandbox_outcome";
inline constexpr const char* kAdSecondsSetting = "ad_sandbox_ad_seconds";
inline constexpr const char* kRevenueSetting = "ad_sandbox_revenue";

// Declares the keys above with their defaults (before the settings file is read).
void DeclareSandboxAdSettings();

enum class SandboxOutcome { Player, Watch, CloseEarly, FailToPlay };

struct SandboxAdOptions {
    bool fill = true;             // false: every load fails with "no fill"
    double loadSeconds = 1.5;     // real seconds from request to loaded
    SandboxOutcome outcome = SandboxOutcome::Player;
    double adSeconds = 5;         // countdown of a shown ad
    double revenue = 0.012;       // publisher revenue of each impression
};

// The options given by settings values (the platform's, before it is
// installed). A value that does not parse is a logged error and its default.
SandboxAdOptions SandboxAdOptionsFrom(const SettingValues& values);
// "player", "watch", "close_early", "fail_to_play".
const char* OutcomeName(SandboxOutcome outcome);

// Stable names of the overlay's objects (see the file comment).
inline constexpr const char* kOverlayRootName = "SandboxAd";
inline constexpr const char* kBackdropPath = "SandboxAd/Backdrop";
inline constexpr const char* kCardPath = "SandboxAd/Card";
inline constexpr const char* kTitlePath = "SandboxAd/Card/Title";
inline constexpr const char* kCountdownPath = "SandboxAd/Card/Countdown";
inline constexpr const char* kUnitPath = "SandboxAd/Card/Unit";
inline constexpr const char* kCloseButtonPath = "SandboxAd/Card/CloseButton";

struct SandboxOverlayOptions {
    // Tag of the backdrop and the card. The game's screens tag UI that must
    // keep presses from acting on the world; the runner passes that tag.
    std::string blockerTag = "Untagged";
    int sortingOrder = 30000;  // above every canvas of the game
};

class SandboxAdNetwork final : public IAdNetwork {
public:
    explicit SandboxAdNetwork(SandboxAdOptions options = {});
    ~SandboxAdNetwork() override;
    SandboxAdNetwork(const SandboxAdNetwork&) = delete;
    SandboxAdNetwork& operator=(const SandboxAdNetwork&) = delete;

    // Shows ads as overlays in `engine` from now on (one engine at a time;
    // the link ends by itself when that engine is destroyed). Without an
    // engine an ad still runs its course, unseen.
    void AttachTo(Engine& engine, SandboxOverlayOptions overlay = {});
    void Detach();

    const SandboxAdOptions& options() const { return options_; }
    // From a show that was accepted until its ad has closed.
    bool isShowing() const;
    // What the close button does: the ad on screen closes in the next Update.
    void CloseShownAd();

    bool IsInitialized() const override { return initialized_; }
    void Initialize(const AdNetworkConfig& config) override;
    void LoadRewardedAdapters(const std::vector<std::string>&) override {}
    void LoadInterstitialAdapters(const std::vector<std::string>&) override {}
    void LoadBannerAdapters(const std::vector<std::string>&) override {}
    void RequestRewardedVideo(const std::string& adUnitId) override;
    bool HasRewardedVideo(const std::string& adUnitId) const override;
    void ShowRewardedVideo(const std::string& adUnitId) override;
    void RequestInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override;
    // Banners are not drawn by the sandbox.
    void RequestBanner(const std::string&, AdBannerPosition, int, int) override {}
    void HideBanner(const std::string&) override {}
    void DestroyBanner(const std::string&) override {}
    void Update(double unscaledSeconds) override;

private:
    enum class Kind { Rewarded, Interstitial };
    struct Show;  // the ad being shown (sandbox_ad_network.cpp)
    struct Unit {
        bool loaded = false;
        bool loading = false;
        double loadLeft = 0;
    };
    friend class EngineLink;

    void Request(Kind kind, const std::string& unit);
    void ShowAd(Kind kind, const std::string& unit);
    void RaiseLoadFailed(Kind kind, const std::string& unit, const std::string& error);
    void RaiseShowFailed(Kind kind, const std::string& unit, const std::string& error);
    void AdvanceLoads(double seconds);
    void AdvanceShow(double seconds);
    void Appear(const std::shared_ptr<Show>& show);
    void MakeOverlay();  // for show_, in the attached engine
    void Close();
    void Later(std::function<void()> raise);
    void EngineGone();

    SandboxAdOptions options_;
    bool initializing_ = false, initialized_ = false;
    double initLeft_ = 0;
    std::string initMessage_;
    std::map<std::string, Unit> rewarded_, interstitial_;
    std::shared_ptr<Show> show_;
    std::vector<std::function<void()>> pending_;
    Engine* engine_ = nullptr;
    SandboxOverlayOptions overlayOptions_;
};

}  // namespace engine::ads_sandbox
