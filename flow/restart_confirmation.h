// RestartConfirmation: asks before the restart button throws an order under
// way away. A window over the game (it stops world interactions) with a
// confirm and a cancel button; confirm hides it and restarts, cancel hides
// it and the order goes on.
//
// Lifetimes: screen only.
#pragma once

#include <functional>

#include "platform/engine.h"
#include "platform/ui.h"

class RestartConfirmation : public engine::ComponentOf<RestartConfirmation> {
public:
    engine::Ref<engine::GameObject> window;  // shown while asking
    engine::Ref<ui::Button> confirmButton, cancelButton;

    template <class V>
    void Fields(V& v) {
        v("window", window);
        v("confirmButton", confirmButton);
        v("cancelButton", cancelButton);
    }

    // Shows the window; `onConfirm` runs when the player confirms. Asking
    // again while it shows replaces the answer's action.
    void Ask(std::function<void()> onConfirm);
    bool asking() const { return window && window->activeSelf(); }

    void Awake() override;

private:
    void Answer(bool confirmed);

    std::function<void()> _onConfirm;
};
