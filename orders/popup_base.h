// PopupBase: the common part of the new-item popups: the get, lose and close
// buttons (each may be absent) bound to the handlers when the popup starts,
// and the shine behind the item turning slowly while the popup is shown.
// The base handlers hide the popup.
//
// Lifetimes: screen.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

class PopupBase : public engine::ComponentOf<PopupBase> {
public:
    engine::Ref<ui::Button> getButton, looseButton, closeButton;
    engine::Ref<engine::Transform> shine;
    float rotationStep = 10;  // degrees per second

    template <class V>
    void Fields(V& v) {
        v("getButton", getButton);
        v("looseButton", looseButton);
        v("closeButton", closeButton);
        v("shine", shine);
        v("rotationStep", rotationStep);
    }

    virtual void Init();
    virtual void RotateShine();
    virtual void OnGetButtonClick();
    virtual void OnLooseButtonClick();
    virtual void OnCloseButtonClick();

    void Start() override { Init(); }
    void Update() override { RotateShine(); }

protected:
    void HideSelf();
};
