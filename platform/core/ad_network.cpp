/*
 * Supplies the ad network used when the platform has installed none, so callers always get a
 * working object from AdNetwork(). Load and show requests for rewarded and interstitial ads are
 * not answered on the spot: each puts a closure in pending_, and the next Update raises the
 * matching failure event. Callers therefore have to keep calling Update to hear anything. Banner
 * and adapter calls do nothing and raise no event.
 */
#include "platform/ad_network.h"

#include <deque>
#include <functional>
#include <memory>
#include <set>

#include "platform/platform.h"

namespace engine {
namespace {

// The network of a platform without one: it initialises and fails every
// load, each answer in the Update after the call.
class NoFillAdNetwork final : public IAdNetwork {
public:
    bool IsInitialized() const override { return initialized_; }
    void Initialize(const AdNetworkConfig& config) override {
        // A second call, even before the first is answered, is dropped, so the initialized event
        // is raised once.
        if (initializing_ || initialized_) return;
        initializing_ = true;
        // The unit id is captured by copy, because config may be gone by the time Update runs the
        // closure.
        Later([this, unit = config.adUnitId] {
            initialized_ = true;
            events().initialized.Invoke(unit);
        });
    }
    void LoadRewardedAdapters(const std::vector<std::string>&) override {}
    void LoadInterstitialAdapters(const std::vector<std::string>&) override {}
    void LoadBannerAdapters(const std::vector<std::string>&) override {}
    void RequestRewardedVideo(const std::string& unit) override {
        Later([this, unit] { events().rewardedFailed.Invoke(unit, kNoFill); });
    }
    bool HasRewardedVideo(const std::string&) const override { return false; }
    void ShowRewardedVideo(const std::string& unit) override {
        Later([this, unit] { events().rewardedFailedToPlay.Invoke(unit, kNoFill); });
    }
    void RequestInterstitial(const std::string& unit) override {
        Later([this, unit] { events().interstitialFailed.Invoke(unit, kNoFill); });
    }
    bool IsInterstitialReady(const std::string&) const override { return false; }
    void ShowInterstitial(const std::string& unit) override {
        Later([this, unit] { events().interstitialFailed.Invoke(unit, kNoFill); });
    }
    void RequestBanner(const std::string&, AdBannerPosition, int, int) override {}
    void HideBanner(const std::string&) override {}
    void DestroyBanner(const std::string&) override {}
    void Update(double) override {
        std::deque<std::function<void()>> due;
        // The queue is swapped out before the events are raised. A handler that requests again at
        // once adds to the new pending_ and is answered in the next Update, so retrying cannot
        // loop here for ever.
        due.swap(pending_);
        for (auto& raise : due) raise();
    }

private:
    static constexpr const char* kNoFill = "no fill";
    void Later(std::function<void()> raise) { pending_.push_back(std::move(raise)); }

    bool initializing_ = false, initialized_ = false;
    std::deque<std::function<void()>> pending_;
};

}  // namespace

IAdNetwork& AdNetwork() {
    auto& network = Platform::Current().adNetwork;
    if (!network) network = std::make_unique<NoFillAdNetwork>();
    return *network;
}

}  // namespace engine
