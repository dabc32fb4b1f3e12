// What the screens see of the ads manager: the outcome of an ad request,
// the requests they make by placement name, the placement name holder and
// the reward event of a rewarded-video button.
//
// The ads manager (ads/ads_manager.h) registers itself here when it is
// created; until one does, AdsManagerLink::Instance() is nullptr and callers
// take their "no ads manager" paths (they log "No instance for AdsManager").
// Tests register their own IAdsManager the same way.
//
// Lifetimes: the registration is process-wide; it turns empty when the
// registered manager's object is destroyed or the process state is reset.
#pragma once

#include <functional>
#include <string>

#include "platform/engine.h"

namespace AdsModule {

// Outcome of one ad request. Values are fixed.
enum class AdStatus : int { Failed = 0, Ok = 1, Closed = 2, NoLoadedBlocks = 3 };

using AdCallback = std::function<void(AdStatus)>;

// The requests the screens make to the ads manager by placement name. A
// callback may be empty.
class IAdsManager {
  public:
    virtual ~IAdsManager() = default;
    virtual void ShowInterstitial(const std::string& placementName, AdCallback callback) = 0;
    virtual void CancelInterstitial(const std::string& placementName) = 0;
    virtual void ShowReward(const std::string& placementName, AdCallback callback) = 0;
    virtual void CancelReward(const std::string& placementName) = 0;
};

class AdsManagerLink {
  public:
    // The registered manager, or nullptr when there is none (or it died).
    static IAdsManager* Instance();
    // Registers `manager` for as long as `owner` (normally the manager's own
    // component) lives. The first registration wins while it lives.
    static void Register(IAdsManager& manager, const engine::Object& owner);
    // Drops the registration if `manager` holds it.
    static void Unregister(const IAdsManager& manager);
};

// The log text every ads caller writes when there is no manager.
inline constexpr const char* NoAdsManagerMessage = "No instance for AdsManager";

// The placement name that the ad buttons and screens on this object use.
class AdPlacementHolder : public engine::ComponentOf<AdPlacementHolder> {
  public:
    std::string placementName;

    template <class V>
    void Fields(V& v) {
        v("placementName", placementName);
    }
};

// The reward event of a rewarded-video button: raised once per finished
// request, true only when the reward was granted. A button component
// derives from this as well, so screens find it with GetComponent.
class RewardedVideoEvents {
  public:
    virtual ~RewardedVideoEvents() = default;
    engine::Event<bool> rewardReceived;
};

}  // namespace AdsModule
