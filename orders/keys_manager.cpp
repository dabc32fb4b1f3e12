/*
 * Keeps the key count in Storage and answers the questions that depend on it. Reads and writes
 * both clamp, and a write also raises onKeysCountChanged, so listeners need no polling. Awake and
 * OnDestroy maintain the Instance other code looks up.
 */
#include "orders/keys_manager.h"

#include <algorithm>
#include <string>

#include "cutting/user_stones.h"
#include "orders/user_decors.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "player/storage.h"

void KeysManager::Awake() {
    if (!Instance) Instance = engine::Ref<KeysManager>(this);
}

void KeysManager::OnDestroy() {
    // A second manager being destroyed must not clear the reference to the first.
    if (Instance.get() == this) Instance = engine::Ref<KeysManager>();
}

int KeysManager::UserKeysCount() const {
    const int stored = Storage::GetInt(KeysPrefName, 0);
    if (stored < 0 || stored > MaxKeys) {
        engine::LogError("KeysManager: \"" + std::string(KeysPrefName) + "\" holds " + std::to_string(stored) +
                         ", read as " + std::to_string(std::clamp(stored, 0, MaxKeys)));
        // Clamps the returned value only; the store keeps the bad one until the next
        // SetUserKeysCount.
        return std::clamp(stored, 0, MaxKeys);
    }
    return stored;
}

void KeysManager::SetUserKeysCount(int value) {
    // Clamped before storing, so adding a key to 3 stores 3 again, and listeners receive the
    // stored value, not the requested one.
    value = std::clamp(value, 0, MaxKeys);
    Storage::SetInt(KeysPrefName, value);
    onKeysCountChanged.Invoke(value);
}

int KeysManager::GetCoinsPrize() { return ChestRules::CoinsForRoll(engine::Random::Shared().Range(0, 100)); }

bool KeysManager::IsMainPrizeAvailable() const {
    if (cutting::UserStones::Instance().GetNearestLockedContour() != -1) return true;
    if (PolishMachineL && PolishMachineL->GetNearestClosedMachineIdExceptProgress() != -1) return true;
    return UserDecors::Instance().GetNearestLockedDecorExceptProgress() != -1;
}

bool KeysManager::IsNeedToShowKey(int level) const {
    return ChestRules::KeyLiesInLevel(level, UserKeysCount(), IsMainPrizeAvailable());
}

bool KeysManager::ShowPopup() {
    if (!chestsController) {
        engine::LogError("KeysManager: no chest popup on the screen");
        return false;
    }
    return chestsController->ShowPopup();
}
