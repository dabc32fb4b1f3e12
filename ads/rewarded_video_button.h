// RewardedVideoButton: a click on the button of its object asks the ads
// manager for a rewarded ad of the placement named by the AdPlacementHolder
// on the same object, and tells its listeners (rewardReceived) whether the
// reward was earned. The button stays non-interactable while the request is
// open. Disabling the component cancels the placement's request; an answer
// to a cancelled request reaches nobody and the button is usable again.
#pragma once

#include "ads/ads_manager_link.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace AdsModule {

class RewardedVideoButton : public engine::ComponentOf<RewardedVideoButton>, public RewardedVideoEvents {
  public:
    ui::Button* Button() const { return _button.get(); }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void OnClick();
    void OnAdResult(int request, AdStatus status);
    void SetInteractable(bool interactable);
    std::string PlacementName() const;

    // Found on the object when created; not copied by name.
    engine::Ref<ui::Button> _button;
    engine::Ref<AdPlacementHolder> _placementHolder;
    int _clickSubscription = 0;
    int _request = 0;       // number of the last request made
    bool _waiting = false;  // that request is not answered yet
};

}  // namespace AdsModule
