/*
 * Looks popups up by type and remembers one callback for the end of the open chain. Awake fills
 * the map, and the static calls reach it through Instance. Open and OpenChestsIfDue store the
 * callback; FinishChain takes it out and runs it.
 */
#include "orders/popups_manager.h"

#include <utility>

#include "orders/keys_manager.h"

void PopupsManager::Awake() {
    if (!Instance) Instance = engine::Ref<PopupsManager>(this);
    for (const PopupData& data : popups) {
        if (!data.gameObj) {
            engine::LogError("PopupsManager: a popup without an object is left out");
            continue;
        }
        // When two entries share a type, the later one replaces the earlier.
        _popups[data.type] = data.gameObj;
    }
}

void PopupsManager::OnDestroy() {
    // A manager that never became Instance leaves the live one registered.
    if (Instance.get() == this) Instance = engine::Ref<PopupsManager>();
}

engine::GameObject* PopupsManager::Find(PopupType type) const {
    auto it = _popups.find(type);
    return it == _popups.end() ? nullptr : it->second.get();
}

bool PopupsManager::Has(PopupType type) { return Instance && Instance->Find(type); }

bool PopupsManager::Show(PopupType type) {
    engine::GameObject* popup = Instance ? Instance->Find(type) : nullptr;
    if (popup) popup->SetActive(true);
    return popup != nullptr;
}

void PopupsManager::Hide(PopupType type) {
    if (engine::GameObject* popup = Instance ? Instance->Find(type) : nullptr) popup->SetActive(false);
}

bool PopupsManager::Open(PopupType type, std::function<void()> onChainEnd) {
    // On failure the callback is dropped unrun and the stored one stays, so the caller has to
    // continue by itself.
    if (!Show(type)) return false;
    Instance->_onChainEnd = std::move(onChainEnd);
    return true;
}

namespace {

// Opens the chest popup when the player holds three keys.
bool ShowChestsIfDue() {
    KeysManager* keys = KeysManager::Instance.get();
    return keys && keys->NeedToShowPopup() && keys->ShowPopup();
}

}  // namespace

bool PopupsManager::OpenChestsIfDue(std::function<void()> onChainEnd) {
    if (!Instance || !ShowChestsIfDue()) return false;
    Instance->_onChainEnd = std::move(onChainEnd);
    return true;
}

void PopupsManager::FinishChain(engine::Engine& e) {
    // The stored callback is left in place here, for the call made when the chest popup closes.
    if (ShowChestsIfDue()) return;
    std::function<void()> end;
    // The slot is emptied before the callback runs, so a chain opened from inside it keeps its own
    // callback.
    if (Instance) end = std::exchange(Instance->_onChainEnd, nullptr);
    if (end) end();
    else e.LoadScreen(GameScreen);
}
