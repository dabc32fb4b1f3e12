// Small scene helpers around the ads: a button kept disabled, a test button
// that shows an interstitial, an object kept across screen loads, and a
// native-ad view that swallows its pointer presses.
#pragma once

#include "ads/interstitial_trigger.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace AdsModule {

// Makes the button on its object non-interactable when it starts.
class AdsButtonReadyChecker : public engine::ComponentOf<AdsButtonReadyChecker> {
  public:
    void Start() override;

  private:
    engine::Ref<ui::Button> _button;
};

// A test control: a click on the button of its object shows an interstitial
// through the InterstitialTrigger on the same object, with no callback.
class TestInterstitialButton : public engine::ComponentOf<TestInterstitialButton> {
  public:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Ref<InterstitialTrigger> _trigger;
    engine::Ref<ui::Button> _button;
    int _clickSubscription = 0;
};

// Keeps its object across screen loads once it starts.
class AdsManagerHack : public engine::ComponentOf<AdsManagerHack> {
  public:
    void Start() override;
};

// Receives the pointer presses on a native-ad view and does nothing with
// them, so they do not reach what lies below.
class NativeAdClickHandler : public engine::ComponentOf<NativeAdClickHandler>,
                             public ui::IPointerDownHandler {
  public:
    void OnPointerDown(ui::PointerEventData& data) override;
};

}  // namespace AdsModule
