#include "orders/popups_manager.h"

void PopupsManager::Awake() {
    if (!Instance) Instance = engine::Ref<PopupsManager>(this);
    for (const PopupData& data : popups) {
        if (!data.gameObj) {
            engine::LogError("PopupsManager: a popup without an object is left out");
            continue;
        }
        _popups[data.type] = data.gameObj;
    }
}

void PopupsManager::OnDestroy() {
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

void PopupsManager::FinishChain(engine::Engine& e) { e.LoadScreen(GameScreen); }
