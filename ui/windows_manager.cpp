/*
 * Awake indexes the templates by id, OpenWindow clones one and pushes the clone on a stack, and
 * CloseWindow takes it off and brings back what it covered. The top of the stack decides how the
 * next request is handled: a full window hides or closes it, while a popup asked for over a popup
 * is queued. Closing the top popup feeds that queue back into OpenWindow, so the two methods call
 * each other.
 */
#include "ui/windows_manager.h"

#include <string>

namespace BaseModule {

void WindowsManager::Awake() {
    if (_instance && _instance.get() != this) {
        _duplicate = true;
        engine().Destroy(gameObject());
        return;
    }
    _instance = this;
    if (keepAcrossLoads) engine().DontDestroyOnLoad(gameObject());
    for (const auto& window : windows) {
        if (!window) continue;
        if (_windowsPrefabs.contains(window->id)) {
            engine::LogError("Window id " + std::to_string(window->id) +
                             " is given to two templates in windows manager; the first is used");
            continue;
        }
        _windowsPrefabs[window->id] = window;
    }
}

void WindowsManager::Start() {
    // Destruction is deferred to the end of the frame, so a duplicate can still reach Start; its
    // template map is empty because Awake returned early.
    if (_duplicate) return;
    for (int id : openAtStart) OpenWindow(id);
}

void WindowsManager::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the manager in use.
    if (_instance.get() == this) _instance = nullptr;
}

Window* WindowsManager::OpenWindow(int id, std::any parameters) {
    auto found = _windowsPrefabs.find(id);
    // Awake stores no empty references, so an empty one here was lost after indexing.
    if (found == _windowsPrefabs.end() || !found->second) {
        engine::LogError("Window with id " + std::to_string(id) + " not assign in windows manager");
        return nullptr;
    }
    const Window& prefab = *found->second;
    if (Window* top = _windowsStack.Peek().get()) {
        if (!prefab.isPopup) {
            if (top->stayInStack) top->SetActive(false);
            else CloseWindow(top->id);
        } else if (top->isPopup) {
            _popupQueue.Enqueue(PopupWindowData{id, std::move(parameters)});
            return nullptr;
        }
    }
    engine::GameObject& copy = engine().Instantiate(prefab.gameObject(), &transform());
    copy.SetActive(true);
    Window* window = copy.GetComponent<Window>();
    if (!window) return nullptr;
    // Pushed before Show, so a call back into the manager from Show already finds this window on
    // the stack.
    _windowsStack.Push(window);
    window->Show(parameters);
    return window;
}

void WindowsManager::CloseWindow(int id) {
    const auto& items = _windowsStack.Items();
    int index = -1;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (items[static_cast<std::size_t>(i)] && items[static_cast<std::size_t>(i)]->id == id) {
            index = i;
            break;
        }
    if (index < 0) return;
    Window* closed = _windowsStack.Get(index).get();
    if (index == _windowsStack.Count() - 1) {
        _windowsStack.Pop();
        // The next popup replaces the closed one directly; the window underneath needs no
        // reactivation, since opening a popup does not hide it.
        if (closed->isPopup && !_popupQueue.IsEmpty()) {
            PopupWindowData next = _popupQueue.Dequeue();
            OpenWindow(next.id, std::move(next.params));
        } else if (Window* top = _windowsStack.Peek().get()) {
            top->SetActive(true);
        }
        Destroy(*closed);
        return;
    }
    _windowsStack.RemoveAt(index);
    Destroy(*closed);
    Window* top = _windowsStack.Peek().get();
    if (!top || !top->isPopup) return;
    // With full windows 1 and 2 under popup 3, closing 2 leaves 1 hidden beneath the popup; the
    // downward search finds 1 and shows it.
    for (int i = _windowsStack.Count() - 1; i >= 0; --i) {
        Window* below = _windowsStack.Get(i).get();
        if (below && !below->isPopup) {
            below->SetActive(true);
            return;
        }
    }
}

Window* WindowsManager::GetOpennedWindow(int id) const {
    for (const auto& window : _windowsStack.Items())
        if (window && window->id == id) return window.get();
    return nullptr;
}

void WindowsManager::Destroy(Window& window) {
    // Hidden at once so that it neither draws nor takes input in the frame
    // that is left; the object goes at the end of the frame.
    window.gameObject().SetActive(false);
    engine().Destroy(window.gameObject());
}

void WindowsManager::Update() {
    if (!engine().input().GetKeyDown(engine::KeyCode::Escape)) return;
    const int open = _windowsStack.Count();
    if (open > 1) {
        if (Window* top = _windowsStack.Peek().get()) top->OnBackButtonPressed();
    } else if (open == 1 && canExit) {
        engine().Quit();
    }
}

}  // namespace BaseModule
