/*
 * Simulates an ad SDK in memory: requests and shows only change state or queue callbacks, and
 * Update later moves everything forward and raises the events. A unit goes from requested to
 * loading to loaded in one of two maps, and a successful show takes the loaded mark away and
 * creates the single Show held in show_. Update runs in a fixed order: loads, queued callbacks,
 * start-up, then the ad on screen. The overlay is only a view of the Show, so an ad keeps its
 * timing and events when no engine is attached. Handlers may call back into the network, so state
 * is settled before events go out.
 */
#include "platform/ads_sandbox/sandbox_ad_network.h"

#include <cmath>
#include <utility>

#include "platform/ads_sandbox/sandbox_ad_overlay.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace engine::ads_sandbox {

namespace {

constexpr double kInitSeconds = 0.25;  // the SDK's start-up, as a phone's takes a moment
constexpr const char* kRewardLabel = "coins";
constexpr float kRewardAmount = 1;
constexpr const char* kNetworkName = "sandbox";
constexpr const char* kPrecision = "estimated";

constexpr const char* kNoFill = "no fill";
constexpr const char* kNotInitialized = "sdk not initialized";
constexpr const char* kNotLoaded = "no ad loaded";
constexpr const char* kBusy = "another ad is showing";
constexpr const char* kFailToPlay = "sandbox outcome fail_to_play";

}  // namespace

// State of one accepted show, from ShowAd until Close. It is held by shared_ptr so that
// AdvanceShow can keep it alive while handlers run, and so that the overlay's button can refer to
// it weakly.
struct SandboxAdNetwork::Show {
    Kind kind;
    std::string unit;
    bool appeared = false;
    bool rewarded = false;    // rewardReceived was raised
    bool closeAsked = false;  // the close button (or CloseShownAd)
    // Starts counting in the Update after the ad appears and goes on past the countdown while the
    // ad waits to be closed.
    double elapsed = 0;       // seconds on screen
    // Null before the ad appears and whenever no engine is attached; users must check it.
    std::unique_ptr<SandboxAdOverlay> overlay;
};

// Ends the network's link to an engine when that engine goes (its services
// are destroyed after its objects, so the overlay's objects are gone by then).
class EngineLink final : public EngineService {
public:
    explicit EngineLink(Engine&) {}
    ~EngineLink() override {
        if (network) network->EngineGone();
    }
    // Null while no network is linked. Detach clears it, so the destructor above does not call
    // into a network that has already gone.
    SandboxAdNetwork* network = nullptr;
};

SandboxAdNetwork::SandboxAdNetwork(SandboxAdOptions options) : options_(options) {}

SandboxAdNetwork::~SandboxAdNetwork() { Detach(); }

void SandboxAdNetwork::AttachTo(Engine& engine, SandboxOverlayOptions overlay) {
    // The old engine's overlay and link must go first, because engine_ is about to be overwritten
    // and is the only way back to them.
    Detach();
    engine_ = &engine;
    overlayOptions_ = std::move(overlay);
    engine.GetService<EngineLink>().network = this;
    // An ad already on screen gets a new overlay in this engine. Its elapsed time lives in Show,
    // so the countdown carries on with the next Update instead of starting again.
    if (show_ && show_->appeared) MakeOverlay();
}

void SandboxAdNetwork::Detach() {
    // The overlay goes before the engine pointer is dropped, since it removes its objects through
    // that engine. The show itself stays and runs on unseen.
    if (show_) show_->overlay.reset();
    if (engine_)
        if (EngineLink* link = engine_->FindService<EngineLink>()) link->network = nullptr;
    engine_ = nullptr;
}

void SandboxAdNetwork::EngineGone() {
    // Called from the link's own destructor, so unlike Detach it does not look the link up again.
    if (show_) show_->overlay.reset();
    engine_ = nullptr;
}

bool SandboxAdNetwork::isShowing() const { return show_ != nullptr; }

void SandboxAdNetwork::CloseShownAd() {
    if (show_) show_->closeAsked = true;
}

void SandboxAdNetwork::Initialize(const AdNetworkConfig& config) {
    // A repeated call is ignored along with its config: initializing_ stays set after start-up, so
    // the first message is the one reported.
    if (initializing_ || initialized_) return;
    initializing_ = true;
    initLeft_ = kInitSeconds;
    initMessage_ = config.adUnitId;
}

void SandboxAdNetwork::RequestRewardedVideo(const std::string& adUnitId) { Request(Kind::Rewarded, adUnitId); }
void SandboxAdNetwork::RequestInterstitial(const std::string& adUnitId) { Request(Kind::Interstitial, adUnitId); }
void SandboxAdNetwork::ShowRewardedVideo(const std::string& adUnitId) { ShowAd(Kind::Rewarded, adUnitId); }
void SandboxAdNetwork::ShowInterstitial(const std::string& adUnitId) { ShowAd(Kind::Interstitial, adUnitId); }

bool SandboxAdNetwork::HasRewardedVideo(const std::string& adUnitId) const {
    auto it = rewarded_.find(adUnitId);
    return it != rewarded_.end() && it->second.loaded;
}

bool SandboxAdNetwork::IsInterstitialReady(const std::string& adUnitId) const {
    auto it = interstitial_.find(adUnitId);
    return it != interstitial_.end() && it->second.loaded;
}

void SandboxAdNetwork::Request(Kind kind, const std::string& unit) {
    if (!initialized_) {
        RaiseLoadFailed(kind, unit, kNotInitialized);
        return;
    }
    // Creates the slot on a unit's first request. Each kind has its own map, so one id used for
    // both a rewarded ad and an interstitial keeps two separate states.
    Unit& slot = (kind == Kind::Rewarded ? rewarded_ : interstitial_)[unit];
    if (slot.loading) return;  // the load under way answers this request too
    if (slot.loaded) {
        // Already loaded: answered again, as the SDK does.
        Later([this, kind, unit] {
            if (kind == Kind::Rewarded) events().rewardedLoaded.Invoke(unit);
            else events().interstitialLoaded.Invoke(unit);
        });
        return;
    }
    slot.loading = true;
    // With loadSeconds 0 the load still ends in an Update, not in this call.
    slot.loadLeft = options_.loadSeconds;
}

void SandboxAdNetwork::ShowAd(Kind kind, const std::string& unit) {
    // Checked before the unit is looked up, so a refused show leaves its loaded ad available for
    // later.
    if (show_) {
        RaiseShowFailed(kind, unit, kBusy);
        return;
    }
    auto& units = kind == Kind::Rewarded ? rewarded_ : interstitial_;
    auto it = units.find(unit);
    // Covers a network that is not initialized too: Request refuses units until then, so none can
    // be loaded.
    if (it == units.end() || !it->second.loaded) {
        RaiseShowFailed(kind, unit, kNotLoaded);
        return;
    }
    it->second.loaded = false;  // a shown ad is used up, whatever happens next
    if (options_.outcome == SandboxOutcome::FailToPlay) {
        RaiseShowFailed(kind, unit, kFailToPlay);
        return;
    }
    // Only records the show; AdvanceShow makes it appear. When a loaded handler calls this during
    // Update, the ad appears at the end of that same Update.
    show_ = std::make_shared<Show>();
    show_->kind = kind;
    show_->unit = unit;
}

void SandboxAdNetwork::RaiseLoadFailed(Kind kind, const std::string& unit, const std::string& error) {
    Later([this, kind, unit, error] {
        if (kind == Kind::Rewarded) events().rewardedFailed.Invoke(unit, error);
        else events().interstitialFailed.Invoke(unit, error);
    });
}

void SandboxAdNetwork::RaiseShowFailed(Kind kind, const std::string& unit, const std::string& error) {
    Later([this, kind, unit, error] {
        // An interstitial reports a failed show through the same event as a failed load; only the
        // error text tells them apart.
        if (kind == Kind::Rewarded) events().rewardedFailedToPlay.Invoke(unit, error);
        else events().interstitialFailed.Invoke(unit, error);
    });
}

void SandboxAdNetwork::Later(std::function<void()> raise) { pending_.push_back(std::move(raise)); }

void SandboxAdNetwork::Update(double unscaledSeconds) {
    // NaN, infinite and negative steps count as 0, so timers never run backwards, yet queued
    // events are still delivered.
    const double seconds = std::isfinite(unscaledSeconds) && unscaledSeconds > 0 ? unscaledSeconds : 0;
    // Loads first: a request made by a handler below starts counting next frame.
    AdvanceLoads(seconds);
    std::vector<std::function<void()>> due;
    // Swapping the queue out lets a handler call Later without changing the vector being walked;
    // what it adds waits for the next Update.
    due.swap(pending_);
    for (auto& raise : due) raise();
    if (initializing_ && !initialized_) {
        initLeft_ -= seconds;
        if (initLeft_ <= 0) {
            initialized_ = true;
            events().initialized.Invoke(initMessage_);
        }
    }
    AdvanceShow(seconds);
}

void SandboxAdNetwork::AdvanceLoads(double seconds) {
    // Holds copies of the finished units, so the events below do not depend on the maps, which
    // handlers may change.
    std::vector<std::pair<Kind, std::string>> done;
    for (Kind kind : {Kind::Rewarded, Kind::Interstitial}) {
        for (auto& [unit, slot] : kind == Kind::Rewarded ? rewarded_ : interstitial_) {
            if (!slot.loading) continue;
            slot.loadLeft -= seconds;
            // The tolerance absorbs rounding: fifteen steps of 0.1 s taken from 1.5 may leave a
            // tiny remainder, which would otherwise cost one more frame.
            if (slot.loadLeft > 1e-9) continue;
            slot.loading = false;
            // With fill off the slot ends neither loading nor loaded, so the unit can be requested
            // again.
            slot.loaded = options_.fill;
            done.emplace_back(kind, unit);
        }
    }
    // Raised after the bookkeeping, since handlers request and show again.
    for (const auto& [kind, unit] : done) {
        if (!options_.fill) {
            if (kind == Kind::Rewarded) events().rewardedFailed.Invoke(unit, kNoFill);
            else events().interstitialFailed.Invoke(unit, kNoFill);
        } else if (kind == Kind::Rewarded) {
            events().rewardedLoaded.Invoke(unit);
        } else {
            events().interstitialLoaded.Invoke(unit);
        }
    }
}

void SandboxAdNetwork::AdvanceShow(double seconds) {
    const std::shared_ptr<Show> show = show_;  // handlers may end it
    if (!show) return;
    if (!show->appeared) {
        Appear(show);
        return;
    }
    // Tested before time is added, so a close asked for at 4.99 s of a 5 s rewarded ad gives no
    // reward even if this step would pass the end.
    if (show->closeAsked) {
        Close();
        return;
    }
    show->elapsed += seconds;
    const double length = options_.adSeconds;
    const bool rewardedAd = show->kind == Kind::Rewarded;
    // Comes before the reward check: a 5 s ad closes from 2.5 s on, and even one long step from 2
    // s to 6 s closes it unrewarded.
    if (options_.outcome == SandboxOutcome::CloseEarly && show->elapsed + 1e-9 >= length * 0.5) {
        Close();
        return;
    }
    const bool ended = show->elapsed + 1e-9 >= length;
    // The rewarded flag keeps the event to one per show, since a "player" ad stays ended over many
    // Updates until it is closed.
    if (rewardedAd && ended && !show->rewarded) {
        show->rewarded = true;
        events().rewardReceived.Invoke(show->unit, kRewardLabel, kRewardAmount);
    }
    // The reward handler may have detached the engine, so the overlay is tested again after the
    // event.
    if (show->overlay) show->overlay->SetProgress(show->elapsed, show->rewarded);
    // Close works on show_, so it runs only if the handlers above left this same show in place.
    if (ended && options_.outcome == SandboxOutcome::Watch && show_ == show) Close();
}

void SandboxAdNetwork::Appear(const std::shared_ptr<Show>& show) {
    // Set before the shown event, so a handler that attaches an engine gets an overlay at once.
    show->appeared = true;
    Log(std::string("Sandbox ad network: showing ") + (show->kind == Kind::Rewarded ? "rewarded video " : "interstitial ") +
        show->unit + " (outcome " + OutcomeName(options_.outcome) + ")");
    MakeOverlay();
    if (show->kind == Kind::Rewarded) events().rewardedShown.Invoke(show->unit);
    else events().interstitialShown.Invoke(show->unit);
    // Reported on appearance, so an ad closed early or without a reward still counts as an
    // impression with its revenue.
    AdImpression impression;
    impression.adUnitId = show->unit;
    impression.publisherRevenue = options_.revenue;
    impression.precision = kPrecision;
    impression.networkName = kNetworkName;
    impression.networkPlacementId = std::string(kNetworkName) + "-" + show->unit;
    events().impressionTracked.Invoke(impression);
}

void SandboxAdNetwork::MakeOverlay() {
    if (!engine_ || !show_ || show_->overlay) return;
    OverlayContent content{show_->kind == Kind::Rewarded, show_->unit, options_.outcome, options_.adSeconds};
    // The callback holds the Show weakly because the Show owns the overlay; a strong pointer would
    // form a cycle and neither would be freed. It only sets a flag, so the overlay is not
    // destroyed inside its own button's click.
    show_->overlay = std::make_unique<SandboxAdOverlay>(
        *engine_, overlayOptions_, content, [weak = std::weak_ptr<Show>(show_)] {
            if (auto shown = weak.lock()) shown->closeAsked = true;
        });
}

void SandboxAdNetwork::Close() {
    // Emptied before the closing event, so isShowing is already false in the handler and it may
    // show another loaded ad, which appears in the next Update. Needs a current show: the pointer
    // is used without a check.
    const std::shared_ptr<Show> show = std::move(show_);
    show_.reset();
    show->overlay.reset();
    Log("Sandbox ad network: closed " + show->unit + (show->rewarded ? " (rewarded)" : ""));
    if (show->kind == Kind::Rewarded) events().rewardedClosed.Invoke(show->unit);
    else events().interstitialDismissed.Invoke(show->unit);
}

}  // namespace engine::ads_sandbox
