// ChestPopupController: the chest popup, opened at the end of the popups
// chain (or after a complex-order slot) when the player holds three keys.
// Each key opens one chest: chests 1 to 3 hold coins, 4 to 6 may hold the
// main prize (a contour, a polishing tool or a decoration, shown on top),
// from 7 on it is the main prize; one showing gives at most one main prize.
// A rewarded video refills the keys to three. Closing (or continue) loses
// the keys not spent and ends the chain with the next order.
//
// A chest's prize is given and its key spent in the same click, before the
// opening animation plays, so a game ended during the animation neither
// keeps the key nor loses the prize.
//
// Lifetimes: screen.
#pragma once

#include <memory>
#include <vector>

#include "orders/chest_rules.h"
#include "platform/engine.h"
#include "platform/event.h"
#include "platform/texture.h"
#include "platform/ui.h"
#include "polishing/polish_machine_logic.h"

namespace AdsModule {
class RewardedVideoEvents;
}
class ChestButtonController;
class KeysManager;

class ChestPopupController : public engine::ComponentOf<ChestPopupController> {
public:
    using PrizeType = ChestRules::PrizeType;
    enum class MainPrizeType { Contour = 0, Tool = 1, Decor = 2 };

    static constexpr const char* ShownEvent = "Chest_popup_shown";
    static constexpr const char* AdStatName = "ads_morekeys";
    static constexpr const char* CoinsTextFormat = "X{0}";
    // Counted text of `getKeysText`: the keys the rewarded video gives.
    static constexpr const char* MoreKeysTextKey = "chest_more_keys";
    static constexpr const char* MainPrizeImageName = "Item";  // child of the main prize template

    // ---- scene references ----
    engine::Ref<PolishMachineLogic> PolishMachineL;
    engine::Ref<ui::Button> closeButton, continueButton, continueButtonTextOnly, getKeysButton;
    engine::Ref<engine::Transform> chestButtonsContainer, keysContainer;
    engine::Ref<engine::GameObject> buttonsContainer;
    engine::Ref<ui::Image> mainPrizePreview;
    engine::Ref<engine::GameObject> prizeCoinsPrefab, prizeMainPrefab;
    engine::Ref<ui::Text> getKeysText;  // on getKeysButton

    template <class V>
    void Fields(V& v) {
        v("PolishMachineL", PolishMachineL);
        v("closeButton", closeButton);
        v("continueButton", continueButton);
        v("continueButtonTextOnly", continueButtonTextOnly);
        v("getKeysButton", getKeysButton);
        v("chestButtonsContainer", chestButtonsContainer);
        v("keysContainer", keysContainer);
        v("buttonsContainer", buttonsContainer);
        v("mainPrizePreview", mainPrizePreview);
        v("prizeCoinsPrefab", prizeCoinsPrefab);
        v("prizeMainPrefab", prizeMainPrefab);
        v("getKeysText", getKeysText);
    }

    engine::Event<> onPopupOpened, onPopupClosed;

    // A chest's button was pressed.
    void OnChestClick(ChestButtonController& chest);
    // A chest's opening animation has ended.
    void OnChestOpened();
    // Loses the keys left and ends the chain (the next order).
    void Close();

    // ---- read by tests and the bot ----
    int openedChestsCount() const { return _openedChestsCount; }
    bool prizeProcessing() const { return _prizeProcessing; }
    bool mainPrizeGiven() const { return !_allowToGenerateMainPrize; }
    int mainPrizeId() const { return _mainPrizeId; }
    MainPrizeType mainPrizeType() const { return _mainPrizeType; }
    const std::vector<engine::Ref<ChestButtonController>>& chestButtons() const { return _chestButtons; }
    // Coins the chests of this showing gave.
    int coinsGiven() const { return _coinsGiven; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Finds a main prize to win; false when nothing is left.
    bool ChooseMainPrize();
    void ShowKeys();
    void GiveCoins(ChestButtonController& chest);
    void GiveMainPrize(ChestButtonController& chest);
    void OnGetKeysClick();
    void OnRewardReceived(bool rewarded);
    bool AllChestsOpened() const;
    int Keys() const;

    engine::Ref<KeysManager> _keysManager;
    std::vector<engine::Ref<ChestButtonController>> _chestButtons;
    std::vector<engine::Ref<ui::Image>> _keys;
    int _openedChestsCount = 0;
    bool _allowToGenerateMainPrize = true;
    std::shared_ptr<engine::Sprite> _mainPrizeSprite;
    int _mainPrizeId = -1;
    MainPrizeType _mainPrizeType = MainPrizeType::Contour;
    AdsModule::RewardedVideoEvents* _rewardedVideoButton = nullptr;
    engine::Ref<engine::Component> _rewardedVideoOwner;  // the button's component; gone with its object
    int _rewardSubscription = 0;
    int _keysSubscription = 0;
    bool _prizeProcessing = false;
    bool _started = false;
    bool _closed = false;
    int _coinsGiven = 0;
};

template <>
struct engine::EnumNames<ChestPopupController::MainPrizeType> {
    static constexpr std::string_view names[] = {"Contour", "Tool", "Decor"};
};
