// The contract of an ad network's mediator: the ads manager hands it the
// blocks of its network once the rotation has answered, asks whether a unit
// has an ad ready, and asks it to load, show and cancel ads. Outcomes come
// back through the callback given with the request (which may be empty).
#pragma once

#include <map>
#include <string>

#include "ads/ad_block.h"
#include "ads/ads_config.h"
#include "ads/ads_manager_link.h"

namespace AdsModule {

class IAdsMediator {
public:
    virtual ~IAdsMediator() = default;

    // This network's blocks, keyed by unit id, and the configuration.
    virtual void Initilalize(const std::map<std::string, AdBlock>& adBlocks, const AdsConfig& config) = 0;

    virtual bool HasReward(const std::string& adUnitId) = 0;
    // Starts loading; with `playOnLoad` the ad is shown as soon as it has
    // loaded and its outcome goes to `callback`.
    virtual void PrefetchReward(const AdBlock& adBlock, bool playOnLoad, AdCallback callback) = 0;
    virtual void ShowReward(const std::string& adUnitId, AdCallback callback) = 0;
    // Forgets pending shows and callbacks of every rewarded block of the placement.
    virtual void CancelReward(int placementId) = 0;

    virtual bool HasInterstitial(const std::string& adUnitId) = 0;
    virtual void PrefetchInterstitial(const AdBlock& adBlock, bool playOnLoad, AdCallback callback) = 0;
    virtual void ShowInterstitial(const std::string& adUnitId, AdCallback callback) = 0;
    virtual void CancelInterstitial(int placementId) = 0;

    virtual bool HasBanner(const std::string& adUnitId) = 0;
    virtual void ShowBanner(const std::string& adUnitId, AdCallback callback) = 0;
    virtual void HideBanner(const std::string& adUnitId, bool destroy) = 0;
};

}  // namespace AdsModule
