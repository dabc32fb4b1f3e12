/*
 * Connects a window to the manager above it on waking, and routes both its back button and direct
 * calls through Close.
 */
#include "ui/window.h"

#include "ui/windows_manager.h"

namespace BaseModule {

bool Window::Active() const { return gameObject().activeSelf(); }

void Window::SetActive(bool active) { gameObject().SetActive(active); }

void Window::Awake() {
    windowsManager = GetComponentInParent<WindowsManager>(true);
    if (backButton) backButton->onClick.Subscribe([this] { OnBackButtonPressed(); });
}

void Window::Close() {
    // Listeners run first, before the manager or Destroy is asked to remove the window.
    onClosed.Invoke();
    if (windowsManager) {
        windowsManager->CloseWindow(*this);
        return;
    }
    // A window opened without a manager has no stack to leave.
    engine::LogWarning("Window " + std::to_string(id) + " closed without a windows manager");
    engine().Destroy(gameObject());
}

}  // namespace BaseModule
