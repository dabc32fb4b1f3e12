// MoPubMediator: the mediator of MoPub (provider 24), the ad network the game
// serves. It initialises the SDK with the network's blocks, keeps every
// rewarded and interstitial unit loaded (a unit is requested again after it
// is shown, fails to play or expires), shows ads on request, plays an ad as
// soon as it has loaded when the ads manager asked for that (play on load),
// and turns the SDK's events into one AdStatus for the waiting caller. Each
// step is reported to analytics under the group "mopub".
//
// Play on load: when no candidate of a placement was ready, the ads manager
// asks every candidate to load and play with the same callback. That group
// is one request, answered exactly once: the first candidate to load plays
// (the others are no longer waited for) and its outcome is the answer; when
// every candidate fails to load, the answer is one Failed. A request made
// while the SDK is still initialising waits for the loads the
// initialisation starts, since a load asked of it before then fails at once.
//
// Lifetimes: process-wide, owned by the ads manager. The SDK given must
// outlive the mediator; the mediator's handlers leave the SDK's events when
// it is destroyed. Main thread only (the SDK raises events there).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ads/ads_mediator.h"
#include "platform/ad_network.h"

namespace AdsModule {

// Analytics names of the mediator; every one is sent in the group MoPubGroup.
struct MoPubStatEvents {
    static constexpr const char* MoPubGroup = "mopub";
    static constexpr const char* RewardLoadingStartEvent = "mo_pub_reward_loading_start_event";
    static constexpr const char* RewardLoadingFinishEvent = "mo_pub_reward_loading_finish_event";
    static constexpr const char* RewardStartPlayEvent = "mo_pub_reward_start_play_event";
    static constexpr const char* RewardGetPrizeEvent = "mo_pub_reward_get_prize_event";
    static constexpr const char* RewardClickEvent = "mo_pub_reward_click_event";
    static constexpr const char* RewardCloseEvent = "mo_pub_reward_close_event";
    static constexpr const char* RewardFailEvent = "mo_pub_reward_fail_event";
    static constexpr const char* InterstitialLoadingStartEvent = "mo_pub_interstitial_loading_start_event";
    static constexpr const char* InterstitialLoadingFinishEvent = "mo_pub_interstitial_loading_finish_event";
    static constexpr const char* InterstitialStartPlayEvent = "mo_pub_interstitial_start_play_event";
    static constexpr const char* InterstitialClickEvent = "mo_pub_interstitial_click_event";
    static constexpr const char* InterstitialCloseEvent = "mo_pub_interstitial_close_event";
    static constexpr const char* InterstitialFailEvent = "mo_pub_interstitial_fail_event";
};

class MoPubMediator : public IAdsMediator {
  public:
    static constexpr int ProviderId = 24;
    static constexpr int BannerHeight = 90;  // pixels; the banner spans the screen's width

    // A block and the callback waiting for its outcome (may be empty).
    struct AdHandler {
        AdBlock adBlock;
        AdCallback callback;
    };
    // The extra parameters of a watched-ad report, as {"ad_type":"..."}.
    struct AdWatchedJsonParams {
        std::string ad_type;
        std::string ToJson() const;
    };

    // Over the installed platform's SDK (engine::AdNetwork()).
    MoPubMediator();
    explicit MoPubMediator(engine::IAdNetwork& sdk);
    ~MoPubMediator() override;
    MoPubMediator(const MoPubMediator&) = delete;
    MoPubMediator& operator=(const MoPubMediator&) = delete;

    // Where the banner's width comes from (the engine's screen, in pixels);
    // without one, the default screen's width.
    void SetScreenWidth(std::function<int()> screenWidth) { screenWidth_ = std::move(screenWidth); }

    void Initilalize(const std::map<std::string, AdBlock>& adBlocks, const AdsConfig& config) override;

    bool HasReward(const std::string& adUnitId) override;
    void PrefetchReward(const AdBlock& adBlock, bool playOnLoad, AdCallback callback) override;
    void ShowReward(const std::string& adUnitId, AdCallback callback) override;
    void CancelReward(int placementId) override;

    bool HasInterstitial(const std::string& adUnitId) override;
    void PrefetchInterstitial(const AdBlock& adBlock, bool playOnLoad, AdCallback callback) override;
    void ShowInterstitial(const std::string& adUnitId, AdCallback callback) override;
    void CancelInterstitial(int placementId) override;

    bool HasBanner(const std::string& adUnitId) override;
    void ShowBanner(const std::string& adUnitId, AdCallback callback) override;
    void HideBanner(const std::string& adUnitId, bool destroy) override;

    // Outcomes of a shown ad: the waiting callback (if any) gets the status
    // and the entry goes, so a second outcome of the same show finds nothing.
    void RewardFail(const std::string& adUnitId);
    void RewardClose(const std::string& adUnitId);
    void RewardReceived(const std::string& adUnitId);
    void InterstitialFail(const std::string& adUnitId);
    void InterstitialOk(const std::string& adUnitId);

  private:
    using HandlerMap = std::map<std::string, AdHandler>;  // keyed by unit id

    // Prefetch without play on load: the log, the analytics event, the SDK request.
    void RequestReward(const std::string& adUnitId);
    void RequestInterstitial(const std::string& adUnitId);
    // A play-on-load request while the SDK initialises is only kept: the
    // loads of the initialisation answer it.
    bool WaitsForInitialization(bool playOnLoad) const;
    void Subscribe();
    void Unsubscribe();
    const AdBlock* FindBlock(const std::string& adUnitId) const;
    static void Answer(HandlerMap& processing, const std::string& adUnitId, AdStatus status);
    static void AddPlayOnLoad(HandlerMap& playOnLoad, const AdBlock& adBlock, AdCallback callback);
    // Takes the unit's play-on-load entry with its siblings out of the map and
    // hands back the entry's callback to show the unit with; nullopt when the
    // unit was not waited for.
    static std::optional<AdCallback> TakePlayOnLoad(HandlerMap& playOnLoad, const std::string& adUnitId);
    static void FailPlayOnLoad(HandlerMap& playOnLoad, const std::string& adUnitId);
    static void RemovePlacement(HandlerMap& map, int placementId);
    void RequestBannerFor(const std::string& adUnitId);

    // SDK event handlers.
    void OnSdkInitialized(const std::string& message);
    void OnInterstitialLoaded(const std::string& adUnitId);
    void OnInterstitialFailed(const std::string& adUnitId, const std::string& errorCode);
    void OnInterstitialDismissed(const std::string& adUnitId);
    void OnInterstitialExpired(const std::string& adUnitId);
    void OnInterstitialShown(const std::string& adUnitId);
    void OnInterstitialClicked(const std::string& adUnitId);
    void OnRewardedVideoLoaded(const std::string& adUnitId);
    void OnRewardedVideoFailed(const std::string& adUnitId, const std::string& errorMsg);
    void OnRewardedVideoExpired(const std::string& adUnitId);
    void OnRewardedVideoShown(const std::string& adUnitId);
    void OnRewardedVideoClicked(const std::string& adUnitId);
    void OnRewardedVideoFailedToPlay(const std::string& adUnitId, const std::string& errorMsg);
    void OnRewardedVideoReceivedReward(const std::string& adUnitId, const std::string& label, float amount);
    void OnRewardedVideoClosed(const std::string& adUnitId);
    void OnRewardedVideoLeavingApplication(const std::string& adUnitId);
    void OnImpressionTracked(const engine::AdImpression& impression);

    engine::IAdNetwork& sdk_;
    std::function<int()> screenWidth_;
    std::vector<std::function<void()>> unsubscribers_;  // one per SDK event handler

    HandlerMap _proccesRewardedBlocks;      // shown rewarded ads awaiting their outcome
    HandlerMap _proccesInterstitialBlocks;  // shown interstitials awaiting their outcome
    // Units to show as soon as they have loaded. The candidates of one
    // placement form one request: they share its callback, and the request
    // is answered Failed only when the last of them fails to load.
    HandlerMap _rewardsPlayOnload;
    HandlerMap _interstitialPlayOnload;
    std::map<std::string, AdBlock> MoPubAdBlocks;  // this network's blocks, from Initilalize
};

}  // namespace AdsModule
