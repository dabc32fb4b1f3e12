/*
 * Passes show and cancel calls for the holder's placement to the current ads manager, looked up
 * anew on each call, and reduces the resulting status to a bool.
 */
#include "ads/interstitial_trigger.h"

#include <utility>

namespace AdsModule {

void InterstitialTrigger::Awake() {
    _placementHolder = GetComponent<AdPlacementHolder>();
    if (!_placementHolder) engine::LogWarning("InterstitialTrigger: no AdPlacementHolder on " + name());
}

// Without a holder the name is empty, and the manager is still called with it.
std::string InterstitialTrigger::PlacementName() const {
    return _placementHolder ? _placementHolder->placementName : std::string();
}

void InterstitialTrigger::ShowInterstitial(std::function<void(bool shown)> callback) {
    IAdsManager* manager = AdsManagerLink::Instance();
    if (!manager) {
        engine::LogError(NoAdsManagerMessage);
        return;
    }
    manager->ShowInterstitial(PlacementName(), [callback = std::move(callback)](AdStatus status) {
        // Closed and Failed both reach the caller as false.
        if (callback) callback(status == AdStatus::Ok);
    });
}

void InterstitialTrigger::OnDisable() {
    IAdsManager* manager = AdsManagerLink::Instance();
    if (!manager) {
        engine::LogError(NoAdsManagerMessage);
        return;
    }
    manager->CancelInterstitial(PlacementName());
}

}  // namespace AdsModule
