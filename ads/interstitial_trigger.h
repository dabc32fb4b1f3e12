// InterstitialTrigger: shows an interstitial of the placement named by the
// AdPlacementHolder on its object; the caller hears true only when the ad
// was shown. Disabling the component cancels the placement's request.
#pragma once

#include <functional>
#include <string>

#include "ads/ads_manager_link.h"
#include "platform/engine.h"

namespace AdsModule {

class InterstitialTrigger : public engine::ComponentOf<InterstitialTrigger> {
  public:
    // `callback` may be empty. Without an ads manager only the error is
    // logged and nobody is called back.
    void ShowInterstitial(std::function<void(bool shown)> callback);

    void Awake() override;
    void OnDisable() override;

  private:
    std::string PlacementName() const;

    engine::Ref<AdPlacementHolder> _placementHolder;  // found on the object when created
};

}  // namespace AdsModule
