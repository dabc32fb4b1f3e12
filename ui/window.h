// Window: the base of every window the windows manager opens. A window knows
// its template id, whether it is a popup (drawn over the window below) or a
// full window (which hides or closes the one below), and whether a full
// window opened above it keeps it hidden in the stack or closes it. Its back
// button, when it has one, closes it like the device's back key.
//
// Lifetimes: screen; one copy per opening, destroyed when it is closed.
#pragma once

#include <any>

#include "platform/engine.h"
#include "platform/ui.h"

namespace BaseModule {

class WindowsManager;

class Window : public engine::ComponentOf<Window> {
public:
    // ---- settings ----
    int id = 0;
    bool isPopup = false;
    bool stayInStack = true;  // hidden, not closed, when a full window opens above it
    engine::Ref<ui::Button> backButton;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("isPopup", isPopup);
        v("stayInStack", stayInStack);
        v("backButton", backButton);
    }

    engine::Event<> onClosed;
    // The manager above this window, found when it is created.
    engine::Ref<WindowsManager> windowsManager;

    // Whether its object is active; writing activates or deactivates it.
    virtual bool Active() const;
    virtual void SetActive(bool active);
    // Receives the parameters of OpenWindow; the base ignores them.
    virtual void Show(const std::any& parameters) { (void)parameters; }
    // Raises onClosed, then asks the manager to close this window.
    virtual void Close();
    virtual void OnBackButtonPressed() { Close(); }

    void Awake() override;
};

}  // namespace BaseModule
