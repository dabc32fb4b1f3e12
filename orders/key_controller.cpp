/*
 * Takes a key from the table to the player's count, guarded by two flags that are set once and not
 * reset. The stroke sets _collected, the arrival sets _counted. The arrival comes from the
 * animation event or, without an animator, straight from the hit.
 */
#include "orders/key_controller.h"

#include "flow/complex_order_link.h"
#include "orders/keys_manager.h"
#include "player/user_data.h"

void KeyController::Awake() {
    _initialPosition = transform().localPosition;
    _animator = GetComponent<engine::Animator>();
    _collider = GetComponent<engine::Collider>();
}

void KeyController::Start() {
    KeysManager* keys = KeysManager::Instance.get();
    // Without a manager the key hides, since nothing could count it.
    const bool show = keys && keys->IsNeedToShowKey(UserData::Instance().GetLevel()) && !IComplexOrder::InComplexOrder();
    if (!show) {
        gameObject().SetActive(false);
        return;
    }
    if (_collider) _collider->SetEnabled(true);
    transform().localPosition = _initialPosition;
}

void KeyController::OnPlayerHittedKey() {
    if (_collected) return;
    _collected = true;
    if (_collider) _collider->SetEnabled(false);
    if (_animator) _animator->SetTrigger(FlyTrigger);
    else OnKeyReachedHUD();  // nothing to fly with: the key is counted at once
}

void KeyController::OnKeyReachedHUD() {
    if (_counted) return;
    // Set before the count changes, so a repeated animation event cannot add a second key.
    _counted = true;
    if (KeysManager* keys = KeysManager::Instance.get()) keys->SetUserKeysCount(keys->UserKeysCount() + 1);
    gameObject().SetActive(false);
}

void KeyController::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.functionName == ReachedEvent) OnKeyReachedHUD();
}
