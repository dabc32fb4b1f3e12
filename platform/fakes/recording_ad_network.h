// An ad network SDK for tests: it records every call as one short line and
// answers nothing by itself. The test says which units are ready and whether
// the SDK is initialised, and raises the SDK's events: at once through
// events(), or queued for the next Update as a real SDK would.
//
//   engine::RecordingAdNetwork sdk;
//   sdk.SetRewardedReady("unit-a", true);
//   sdk.RaiseOnUpdate([](engine::AdNetworkEvents& e) { e.rewardedLoaded.Invoke("unit-a"); });
//   sdk.Update(0);                    // raises it
//   sdk.calls();                      // {"RequestRewardedVideo unit-a", ...}
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/ad_network.h"

namespace engine {

class RecordingAdNetwork final : public IAdNetwork {
  public:
    // Every call but Update, in order, e.g. "Initialize unit-id store-id",
    // "LoadRewardedAdapters a,b", "RequestRewardedVideo a", "HasRewardedVideo a",
    // "IsInterstitialReady b", "RequestBanner c BottomCenter 720x90", "IsInitialized".
    const std::vector<std::string>& calls() const { return calls_; }
    // The same without the questions (IsInitialized, HasRewardedVideo,
    // IsInterstitialReady): what the caller asked the SDK to do.
    std::vector<std::string> actions() const;
    void ClearCalls() { calls_.clear(); }

    // Answers of the questions; everything starts not ready, not initialised.
    void SetInitialized(bool initialized) { initialized_ = initialized; }
    void SetRewardedReady(const std::string& adUnitId, bool ready);
    void SetInterstitialReady(const std::string& adUnitId, bool ready);
    // Marks the SDK initialised and raises `initialized` with the unit id it
    // was initialised with (empty if Initialize was never called).
    void FinishInitialize();

    // `raise` runs in the next Update (events queued during an Update wait
    // for the one after), in the order queued.
    void RaiseOnUpdate(std::function<void(AdNetworkEvents&)> raise) { queued_.push_back(std::move(raise)); }
    int queuedCount() const { return static_cast<int>(queued_.size()); }

    bool IsInitialized() const override;
    void Initialize(const AdNetworkConfig& config) override;
    void LoadRewardedAdapters(const std::vector<std::string>& adUnitIds) override;
    void LoadInterstitialAdapters(const std::vector<std::string>& adUnitIds) override;
    void LoadBannerAdapters(const std::vector<std::string>& adUnitIds) override;
    void RequestRewardedVideo(const std::string& adUnitId) override;
    bool HasRewardedVideo(const std::string& adUnitId) const override;
    void ShowRewardedVideo(const std::string& adUnitId) override;
    void RequestInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override;
    void RequestBanner(const std::string& adUnitId, AdBannerPosition position, int width,
                       int height) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;
    void Update(double unscaledSeconds) override;

  private:
    void Record(std::string line) const { calls_.push_back(std::move(line)); }

    mutable std::vector<std::string> calls_;  // the questions are recorded too
    bool initialized_ = false;
    std::string initUnitId_;
    std::set<std::string> rewardedReady_, interstitialReady_;
    std::vector<std::function<void(AdNetworkEvents&)>> queued_;
};

}  // namespace engine
