/*
 * Draws the key count onto the HUD images. OnEnable subscribes to the manager's count event and
 * draws the current count at once, so changes missed while disabled are caught up. OnDisable drops
 * the subscription.
 */
#include "orders/keys_container_controller.h"

#include <cstddef>

#include "orders/keys_manager.h"

void KeysContainerController::Start() {
    KeysManager* manager = KeysManager::Instance.get();
    if (!manager || !manager->IsMainPrizeAvailable()) {
        gameObject().SetActive(false);
        return;
    }
    Show(manager->UserKeysCount());
}

void KeysContainerController::OnEnable() {
    KeysManager* manager = KeysManager::Instance.get();
    if (!manager) return;
    // The handler holds a Ref and tests it, so a late event does nothing once this component is
    // gone.
    engine::Ref<KeysContainerController> self(this);
    _subscription = manager->onKeysCountChanged.Subscribe([self](int count) {
        if (self) self->Show(count);
    });
    Show(manager->UserKeysCount());
}

void KeysContainerController::OnDisable() {
    if (KeysManager* manager = KeysManager::Instance.get(); manager && _subscription)
        manager->onKeysCountChanged.Unsubscribe(_subscription);
    _subscription = 0;
}

void KeysContainerController::Show(int count) {
    KeysManager* manager = KeysManager::Instance.get();
    if (!manager) return;
    // With a count of 2, images 0 and 1 are lit and image 2 is dimmed; images past MaxKeys are
    // left alone.
    for (std::size_t i = 0; i < keys.size() && i < static_cast<std::size_t>(KeysManager::MaxKeys); ++i)
        if (keys[i])
            keys[i]->sprite = static_cast<int>(i) < count ? manager->ActiveSpriteSmall() : manager->InactiveSpriteSmall();
}
