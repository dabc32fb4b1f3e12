// WindowsManager: a stack of open windows made from templates by numeric id.
// A full window hides (stayInStack) or closes the window below it; a popup
// is drawn over it. One popup is open at a time: a popup asked for while a
// popup is on top waits in a queue and opens when the one before it closes.
// The device's back key (Escape) goes to the top window when more than one
// is open; with a single window it quits the application if canExit is set.
//
// The first manager created is the instance; a later one destroys its own
// object. With keepAcrossLoads (the default) the manager survives screen
// loads; a screen whose window templates refer to its own objects keeps its
// manager to itself by turning it off.
//
// Lifetimes: screen or process (keepAcrossLoads); the stack and the queue
// live with the manager.
#pragma once

#include <any>
#include <map>
#include <vector>

#include "platform/engine.h"
#include "ui/editable_queue.h"
#include "ui/editable_stack.h"
#include "ui/window.h"

namespace BaseModule {

class WindowsManager : public engine::ComponentOf<WindowsManager> {
public:
    struct PopupWindowData {
        int id = 0;
        std::any params;
        bool operator==(const PopupWindowData& other) const { return id == other.id; }
    };

    // ---- settings ----
    std::vector<engine::Ref<Window>> windows;  // the templates
    bool canExit = false;
    bool keepAcrossLoads = true;
    std::vector<int> openAtStart;  // windows opened, in order, when the manager starts

    template <class V>
    void Fields(V& v) {
        v("windows", windows);
        v("canExit", canExit);
        v("keepAcrossLoads", keepAcrossLoads);
        v("openAtStart", openAtStart);
    }

    static inline engine::ProcessLocal<engine::Ref<WindowsManager>> _instance;

    // The new window, or nullptr when the id has no template (logged) or the
    // popup waits in the queue.
    Window* OpenWindow(int id, std::any parameters = {});
    void CloseWindow(int id);
    void CloseWindow(const Window& window) { CloseWindow(window.id); }
    // The first open window with that id from the bottom, or nullptr.
    Window* GetOpennedWindow(int id) const;
    // Kept for callers of the framework; the game has no dialog window.
    void OpenDialog(const std::string& title, const std::string& text, const std::string& okBtnText,
                    std::function<void()> okAction, const std::string& cancelBtnText,
                    std::function<void()> cancelAction) {
        (void)title, (void)text, (void)okBtnText, (void)okAction, (void)cancelBtnText, (void)cancelAction;
    }

    // ---- state read by tests ----
    const std::vector<engine::Ref<Window>>& openWindows() const { return _windowsStack.Items(); }
    int queuedPopups() const { return _popupQueue.Count(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Destroy(Window& window);

    std::map<int, engine::Ref<Window>> _windowsPrefabs;
    EditableStack<engine::Ref<Window>> _windowsStack;  // bottom first
    EditableQueue<PopupWindowData> _popupQueue;
    bool _duplicate = false;
};

}  // namespace BaseModule
