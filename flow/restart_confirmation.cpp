/*
 * Holds one pending action behind a two-button window: Ask stores it and shows the window, and
 * either button leads to Answer, which hides the window and runs or drops the action.
 */
#include "flow/restart_confirmation.h"

#include <utility>

void RestartConfirmation::Awake() {
    if (window) window->SetActive(false);
    const engine::Ref<RestartConfirmation> self(this);
    if (confirmButton) confirmButton->onClick.Subscribe([self] {
            if (self) self->Answer(true);
        });
    if (cancelButton) cancelButton->onClick.Subscribe([self] {
            if (self) self->Answer(false);
        });
}

void RestartConfirmation::Ask(std::function<void()> onConfirm) {
    _onConfirm = std::move(onConfirm);
    if (!window) {
        engine::LogError("RestartConfirmation: no window to ask in; the restart goes ahead");
        Answer(true);
        return;
    }
    window->SetActive(true);
}

void RestartConfirmation::Answer(bool confirmed) {
    if (window) window->SetActive(false);
    // Moved out of the member before it runs, so an action that calls Ask again keeps the new
    // action it stored.
    std::function<void()> action = std::move(_onConfirm);
    _onConfirm = nullptr;
    if (confirmed && action) action();
}
