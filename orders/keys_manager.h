// KeysManager: the player's keys (up to three, kept under "user_keys") and
// the rules around them: which levels have a key on the polishing table,
// whether any main prize is left to win in a chest, the coin prize, and
// whether the chest popup is due (three keys held) and opening it.
//
// Lifetimes:
//   screen    the manager (Instance is the first live one), its sprites and
//             the chest popup's opener
//   saved     "user_keys"
#pragma once

#include <memory>

#include "orders/chest_rules.h"
#include "orders/chests_controller.h"
#include "platform/engine.h"
#include "platform/event.h"
#include "platform/process_state.h"
#include "platform/texture.h"
#include "polishing/polish_machine_logic.h"

class KeysManager : public engine::ComponentOf<KeysManager> {
public:
    static constexpr int MaxKeys = ChestRules::MaxKeys;
    static constexpr const char* KeysPrefName = "user_keys";

    // ---- scene settings ----
    std::shared_ptr<engine::Sprite> keyActiveSprite, keyInactiveSprite, keySmallActiveSprite, keySmallInactiveSprite;
    engine::Ref<PolishMachineLogic> PolishMachineL;
    engine::Ref<ChestsController> chestsController;

    template <class V>
    void Fields(V& v) {
        v("keyActiveSprite", keyActiveSprite);
        v("keyInactiveSprite", keyInactiveSprite);
        v("keySmallActiveSprite", keySmallActiveSprite);
        v("keySmallInactiveSprite", keySmallInactiveSprite);
        v("PolishMachineL", PolishMachineL);
        v("chestsController", chestsController);
    }

    static inline engine::ProcessLocal<engine::Ref<KeysManager>> Instance;

    const std::shared_ptr<engine::Sprite>& ActiveSprite() const { return keyActiveSprite; }
    const std::shared_ptr<engine::Sprite>& InactiveSprite() const { return keyInactiveSprite; }
    const std::shared_ptr<engine::Sprite>& ActiveSpriteSmall() const { return keySmallActiveSprite; }
    const std::shared_ptr<engine::Sprite>& InactiveSpriteSmall() const { return keySmallInactiveSprite; }

    // Raised with the new count after every change.
    engine::Event<int> onKeysCountChanged;

    // The stored count; a stored value outside 0..3 reads clamped into it
    // (with a logged error).
    int UserKeysCount() const;
    // Stores `value` clamped to 0..3 and announces it.
    void SetUserKeysCount(int value);

    // A random coin amount from the coin table.
    static int GetCoinsPrize();
    // A contour, a tool past the tool bar's target or a decoration past the
    // decoration bar's target is still to be won.
    bool IsMainPrizeAvailable() const;
    bool IsNeedToShowKey(int level) const;
    bool NeedToShowPopup() const { return UserKeysCount() == MaxKeys; }
    // Opens the chest popup; false when the screen has none.
    bool ShowPopup();

    void Awake() override;
    void OnDestroy() override;
};
