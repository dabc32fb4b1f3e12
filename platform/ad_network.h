// The ad network SDK as the game sees it: initialisation, loading and
// showing rewarded videos, interstitials and banners by ad unit id, and the
// events the SDK raises about them.
//
// Every call returns at once; what it starts is answered by events, which
// are raised on the main thread during the engine's frame (Update, called by
// the engine once per frame), never inside the call that caused them. So a
// handler may call back into the SDK freely.
//
// The installed platform's SDK (platform/platform.h) is reached with
// engine::AdNetwork(). Without one, a network with no fill is used: it
// initialises, and answers every load with a failure, in a later frame.
//
//   engine::IAdNetwork& sdk = engine::AdNetwork();
//   sdk.events().rewardedLoaded.Subscribe([](const std::string& unit) { ... });
//   sdk.Initialize({"unit-id", ""});
//   sdk.RequestRewardedVideo("unit-id");
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/event.h"

namespace engine {

// What the SDK is configured with before it initialises.
struct AdNetworkConfig {
    std::string adUnitId;    // the unit the SDK is initialised with
    std::string storeAppId;  // the store's application id (may be empty)
};

// One tracked impression: what was shown and what it earned.
struct AdImpression {
    std::string adUnitId;
    std::optional<double> publisherRevenue;  // absent when the network did not say
    std::string precision;                   // e.g. "estimated", "publisher_defined", "exact"
    std::string networkName;
    std::string networkPlacementId;
};

enum class AdBannerPosition { BottomCenter };

// The SDK's events. Every one carries the ad unit id first.
struct AdNetworkEvents {
    Event<const std::string&> initialized;  // the SDK's message (its first unit id)

    Event<const std::string&> interstitialLoaded;
    Event<const std::string&, const std::string&> interstitialFailed;  // unit, error code
    Event<const std::string&> interstitialDismissed;
    Event<const std::string&> interstitialExpired;
    Event<const std::string&> interstitialShown;
    Event<const std::string&> interstitialClicked;

    Event<const std::string&> rewardedLoaded;
    Event<const std::string&, const std::string&> rewardedFailed;  // unit, error text (failed to load)
    Event<const std::string&> rewardedExpired;
    Event<const std::string&> rewardedShown;
    Event<const std::string&> rewardedClicked;
    Event<const std::string&, const std::string&> rewardedFailedToPlay;            // unit, error text
    Event<const std::string&, const std::string&, float> rewardReceived;           // unit, label, amount
    Event<const std::string&> rewardedClosed;
    Event<const std::string&> leavingApplication;

    Event<const AdImpression&> impressionTracked;
};

class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;

    virtual bool IsInitialized() const = 0;
    // Starts initialising; `initialized` follows in a later frame. A second
    // call while initialising or initialised does nothing.
    virtual void Initialize(const AdNetworkConfig& config) = 0;

    // Prepares the network adapters for these units (no events).
    virtual void LoadRewardedAdapters(const std::vector<std::string>& adUnitIds) = 0;
    virtual void LoadInterstitialAdapters(const std::vector<std::string>& adUnitIds) = 0;
    virtual void LoadBannerAdapters(const std::vector<std::string>& adUnitIds) = 0;

    // Rewarded video: request (answered by rewardedLoaded or rewardedFailed),
    // readiness, show (answered by rewardedShown, then rewardReceived and/or
    // rewardedClosed, or rewardedFailedToPlay). Showing consumes the loaded ad.
    virtual void RequestRewardedVideo(const std::string& adUnitId) = 0;
    virtual bool HasRewardedVideo(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedVideo(const std::string& adUnitId) = 0;

    // Interstitial: request (interstitialLoaded or interstitialFailed),
    // readiness, show (interstitialShown, then interstitialDismissed).
    virtual void RequestInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    // Banner of `width` x `height` pixels at `position`; no events.
    virtual void RequestBanner(const std::string& adUnitId, AdBannerPosition position, int width, int height) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;

    // Advances loads and shown ads by `unscaledSeconds` of real time and
    // raises the events that are due. Called by the engine once per frame.
    virtual void Update(double unscaledSeconds) = 0;

    AdNetworkEvents& events() { return events_; }

private:
    AdNetworkEvents events_;
};

// The installed platform's ad network (platform/platform.h); without one, a
// network with no fill made on first use.
IAdNetwork& AdNetwork();

}  // namespace engine
