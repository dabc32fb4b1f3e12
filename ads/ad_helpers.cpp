/*
 * Start-up and event handlers of the scene helpers; a missing button or trigger turns the step
 * that needs it into a no-op.
 */
#include "ads/ad_helpers.h"

namespace AdsModule {

void AdsButtonReadyChecker::Start() {
    _button = GetComponent<ui::Button>();
    if (_button) _button->SetInteractable(false);
}

void TestInterstitialButton::Awake() {
    _trigger = GetComponent<InterstitialTrigger>();
    _button = GetComponent<ui::Button>();
    if (!_button) return;
    engine::Ref<TestInterstitialButton> self(this);
    // The handler tests its Ref on each click, so it does not touch a component that is gone.
    _clickSubscription = _button->onClick.Subscribe([self] {
        if (self && self->_trigger) self->_trigger->ShowInterstitial({});
    });
}

void TestInterstitialButton::OnDestroy() {
    if (_button) _button->onClick.Unsubscribe(_clickSubscription);
}

void AdsManagerHack::Start() { engine().DontDestroyOnLoad(gameObject()); }

void NativeAdClickHandler::OnPointerDown(ui::PointerEventData& data) { (void)data; }

}  // namespace AdsModule
