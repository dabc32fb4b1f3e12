/*
 * Connects whichever buttons the popup has to its click handlers at start, and turns the shine by
 * a frame-sized step.
 */
#include "orders/popup_base.h"

namespace {

template <class Handler>
void Bind(const engine::Ref<ui::Button>& button, engine::Ref<PopupBase> self, Handler handler) {
    if (!button) return;
    button->onClick.Subscribe([self, handler] {
        // The handlers are virtual, so this call through the member pointer reaches a derived
        // popup's override.
        if (self) (self.get()->*handler)();
    });
}

}  // namespace

void PopupBase::Init() {
    engine::Ref<PopupBase> self(this);
    Bind(getButton, self, &PopupBase::OnGetButtonClick);
    Bind(looseButton, self, &PopupBase::OnLooseButtonClick);
    Bind(closeButton, self, &PopupBase::OnCloseButtonClick);
}

void PopupBase::RotateShine() {
    // Scaled by frame time: at 10 degrees per second, a 0.02 second frame turns it 0.2 degrees.
    if (shine) shine->Rotate(engine::Vector3{0, 0, 1}, rotationStep * engine().deltaTime());
}

void PopupBase::OnGetButtonClick() { HideSelf(); }
void PopupBase::OnLooseButtonClick() { HideSelf(); }
void PopupBase::OnCloseButtonClick() { HideSelf(); }

void PopupBase::HideSelf() { gameObject().SetActive(false); }
