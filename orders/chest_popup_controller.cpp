/*
 * Runs a showing of the chest popup, turning clicks on chests into prizes and keeping the key
 * pictures and buttons in step with the keys manager. OnEnable resets the counters of a showing,
 * and Start gathers the chests and settles the main prize. A click goes through OnChestClick to
 * ChestRules, then to GiveCoins or GiveMainPrize, and then spends a key. _prizeProcessing stays
 * set until OnChestOpened, so one chest is handled at a time. Close ends the showing and hands
 * control back to the popups chain.
 */
#include "orders/chest_popup_controller.h"

#include <algorithm>
#include <string>

#include "ads/ads_manager_link.h"
#include "analytics/statistic_jewelry.h"
#include "cutting/stones_configs.h"
#include "cutting/user_stones.h"
#include "orders/chest_button_controller.h"
#include "orders/decors_configs.h"
#include "orders/keys_manager.h"
#include "orders/popups_manager.h"
#include "orders/user_decors.h"
#include "platform/random.h"
#include "player/user_data.h"
#include "ui/localization_manager.h"

namespace {

const char* UnlockGroupOf(ChestPopupController::MainPrizeType type) {
    switch (type) {
        case ChestPopupController::MainPrizeType::Contour: return "Cuts";
        case ChestPopupController::MainPrizeType::Tool: return "Polish_tools";
        case ChestPopupController::MainPrizeType::Decor: return "Decoration";
    }
    return "";
}

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Does nothing when the scene has no such button. The lambda tests its Ref on each click, so a
// click that arrives after the popup is gone is ignored.
template <class Handler>
void Bind(const engine::Ref<ui::Button>& button, engine::Ref<ChestPopupController> self, Handler handler) {
    if (!button) return;
    button->onClick.Subscribe([self, handler] {
        if (self) handler(*self);
    });
}

}  // namespace

void ChestPopupController::Awake() {
    if (!getKeysButton) return;
    if (auto* button = getKeysButton->GetComponent<AdsModule::RewardedVideoEvents>()) {
        engine::Ref<ChestPopupController> self(this);
        _rewardedVideoButton = button;
        // The raw pointer can't tell when its object is destroyed. The cast gives the same object
        // as a Component, whose Ref becomes empty then; OnDestroy tests it before unsubscribing
        // through the pointer.
        _rewardedVideoOwner = dynamic_cast<engine::Component*>(button);
        _rewardSubscription = button->rewardReceived.Subscribe([self](bool rewarded) {
            if (self) self->OnRewardReceived(rewarded);
        });
    }
}

void ChestPopupController::OnDestroy() {
    if (_rewardedVideoButton && _rewardedVideoOwner) _rewardedVideoButton->rewardReceived.Unsubscribe(_rewardSubscription);
    _rewardedVideoButton = nullptr;
}

void ChestPopupController::OnEnable() {
    _keysManager = KeysManager::Instance.get();
    StatisticJewelry::ChestEvent(ShownEvent);
    onPopupOpened.Invoke();
    if (_keysManager) {
        engine::Ref<ChestPopupController> self(this);
        _keysSubscription = _keysManager->onKeysCountChanged.Subscribe([self](int) {
            if (self) self->ShowKeys();
        });
    }
    _openedChestsCount = 0;
    _allowToGenerateMainPrize = true;
    _closed = false;
    _coinsGiven = 0;
    // On the first showing the key pictures and chests are not gathered yet; Start does that and
    // calls ShowKeys itself.
    if (_started) ShowKeys();
}

void ChestPopupController::OnDisable() {
    if (_keysManager && _keysSubscription) _keysManager->onKeysCountChanged.Unsubscribe(_keysSubscription);
    _keysSubscription = 0;
    onPopupClosed.Invoke();
}

void ChestPopupController::Start() {
    _started = true;
    engine::Ref<ChestPopupController> self(this);
    for (const auto* button : {&closeButton, &continueButton, &continueButtonTextOnly})
        Bind(*button, self, [](ChestPopupController& popup) { popup.Close(); });
    Bind(getKeysButton, self, [](ChestPopupController& popup) { popup.OnGetKeysClick(); });
    // The video refills the keys to the full set, as many as the button says.
    if (getKeysText)
        BaseModule::LocalizationManager::SetLocalizedCount(getKeysText.get(), MoreKeysTextKey, KeysManager::MaxKeys);
    if (chestButtonsContainer)
        for (ChestButtonController* chest : chestButtonsContainer->gameObject().GetComponentsInChildren<ChestButtonController>(true)) {
            // The index in this list is not the opening number: chests may be clicked in any
            // order, and the ordinal comes from _openedChestsCount.
            _chestButtons.emplace_back(chest);
            if (ui::Button* button = chest->button()) {
                engine::Ref<ChestButtonController> ref(chest);
                button->onClick.Subscribe([self, ref] {
                    if (self && ref) self->OnChestClick(*ref);
                });
            }
        }
    if (keysContainer)
        for (int i = 0; i < keysContainer->childCount(); ++i)
            if (auto* image = keysContainer->GetChild(i).gameObject().GetComponent<ui::Image>()) _keys.emplace_back(image);
    ShowKeys();
    // With nothing left to win, Close sets the keys to 0 and lets the chain go on, and the preview
    // is left untouched.
    if (!ChooseMainPrize()) {
        engine::LogWarning("ChestPopupController: no main prize is left to win; the popup closes");
        Close();
        return;
    }
    if (mainPrizePreview) {
        mainPrizePreview->sprite = _mainPrizeSprite;
        if (_mainPrizeSprite) mainPrizePreview->SetNativeSize();
    }
}

// Tries contours, then tools, then decorations, and takes the first kind that still has a locked
// item; a missing PolishMachineL counts as no tool. GiveMainPrize later hands out the id and type
// stored here, and an id of -1 makes OnChestClick refuse clicks.
bool ChestPopupController::ChooseMainPrize() {
    if (const int contour = cutting::UserStones::Instance().GetNearestLockedContour(); contour != -1) {
        _mainPrizeType = MainPrizeType::Contour;
        _mainPrizeId = contour;
        _mainPrizeSprite = cutting::StonesConfigs::GetConfig(contour).contourShop;
        return true;
    }
    if (const int tool = PolishMachineL ? PolishMachineL->GetNearestClosedMachineIdExceptProgress() : -1; tool != -1) {
        _mainPrizeType = MainPrizeType::Tool;
        _mainPrizeId = tool;
        _mainPrizeSprite = PolishMachineL->GetToolSprite(tool);
        return true;
    }
    if (const int decor = UserDecors::Instance().GetNearestLockedDecorExceptProgress(); decor != -1) {
        _mainPrizeType = MainPrizeType::Decor;
        _mainPrizeId = decor;
        _mainPrizeSprite = DecorsConfigs::GetSpriteForChests(decor);
        return true;
    }
    _mainPrizeId = -1;
    return false;
}

int ChestPopupController::Keys() const { return _keysManager ? _keysManager->UserKeysCount() : 0; }

bool ChestPopupController::AllChestsOpened() const {
    // A chest whose object is gone counts as opened, and an empty list gives true.
    return std::all_of(_chestButtons.begin(), _chestButtons.end(),
                       [](const engine::Ref<ChestButtonController>& chest) { return !chest || chest->opened(); });
}

void ChestPopupController::ShowKeys() {
    const int keys = Keys();
    // With 2 keys, pictures 0 and 1 get the active sprite and picture 2 the inactive one; pictures
    // past MaxKeys are left alone.
    for (std::size_t i = 0; i < _keys.size() && i < static_cast<std::size_t>(KeysManager::MaxKeys); ++i)
        if (_keys[i] && _keysManager)
            _keys[i]->sprite = static_cast<int>(i) < keys ? _keysManager->ActiveSprite() : _keysManager->InactiveSprite();
    const bool allOpen = AllChestsOpened();
    SetActive(keysContainer ? &keysContainer->gameObject() : nullptr, keys > 0);
    // The buttons wait until the keys run out. allOpen then picks between continueButton alone and
    // the text-only one with getKeysButton, since more keys are of no use when no chest is left.
    SetActive(buttonsContainer.get(), keys == 0);
    SetActive(continueButton ? &continueButton->gameObject() : nullptr, allOpen);
    SetActive(continueButtonTextOnly ? &continueButtonTextOnly->gameObject() : nullptr, !allOpen);
    SetActive(getKeysButton ? &getKeysButton->gameObject() : nullptr, !allOpen);
}

void ChestPopupController::OnChestClick(ChestButtonController& chest) {
    // _openedChestsCount rises only when an opening ends, so a second click before that would
    // reuse the same ordinal; _prizeProcessing prevents it. The test of Keys() keeps the count
    // from going below 0 when the key is spent.
    if (_closed || _prizeProcessing || chest.opened() || Keys() <= 0 || AllChestsOpened() || _mainPrizeId == -1) return;
    const int ordinal = _openedChestsCount + 1;
    // The draw is made only where it decides something (chests 4 to 6).
    const int roll = ordinal >= 4 && ordinal <= 6 && _allowToGenerateMainPrize ? engine::Random::Shared().Range(0, 100) : 0;
    // For chest 5 a roll of 30 gives the main prize and 31 gives coins. The 0 passed when no draw
    // was made does not affect the result.
    const PrizeType type = ChestRules::PrizeFor(ordinal, _allowToGenerateMainPrize, roll);
    _prizeProcessing = true;
    if (ui::Button* button = chest.button()) button->SetInteractable(false);
    // Spend the key and give the prize together (see the file comment).
    if (type == PrizeType::Main) GiveMainPrize(chest);
    else GiveCoins(chest);
    if (_keysManager) _keysManager->SetUserKeysCount(Keys() - 1);
}

void ChestPopupController::GiveCoins(ChestButtonController& chest) {
    const int amount = KeysManager::GetCoinsPrize();
    _coinsGiven += amount;
    UserData::Instance().UpdateMoney(amount);
    std::string text = CoinsTextFormat;
    // Turns X{0} into X200 for an amount of 200. The format must contain {0}: without it find
    // returns npos and replace throws std::out_of_range.
    text.replace(text.find("{0}"), 3, std::to_string(amount));
    chest.SetPrize(prizeCoinsPrefab.get(), [text](engine::GameObject& prize) {
        if (auto* label = prize.GetComponentInChildren<ui::Text>(true)) label->text = text;
    });
}

void ChestPopupController::GiveMainPrize(ChestButtonController& chest) {
    // From here PrizeFor returns coins for the rest of the showing, until OnEnable sets the flag
    // again.
    _allowToGenerateMainPrize = false;
    switch (_mainPrizeType) {
        case MainPrizeType::Decor: UserDecors::Instance().AddUnlockedDecor(_mainPrizeId); break;
        case MainPrizeType::Tool:
            PolishMachineLogic::ActiveToolId = _mainPrizeId;
            PolishMachineLogic::AddMachineIdToUserOpened(_mainPrizeId);
            PolishMachineLogic::SetUserCurPolishMachineId(_mainPrizeId);
            break;
        case MainPrizeType::Contour: cutting::UserStones::Instance().AddStone(_mainPrizeId); break;
    }
    StatisticJewelry::UnlockEvent(UnlockGroupOf(_mainPrizeType), _mainPrizeId + 1, 1);
    chest.SetPrize(prizeMainPrefab.get(), [sprite = _mainPrizeSprite](engine::GameObject& prize) {
        // The picture is the template's "Item" (behind it may be a shine).
        engine::Transform* item = prize.transform().Find(MainPrizeImageName);
        // The wider search is used only when there is no Item child; an Item without an Image
        // leaves the template's picture as it is.
        ui::Image* image = item ? item->gameObject().GetComponent<ui::Image>() : prize.GetComponentInChildren<ui::Image>(true);
        if (image) {
            image->sprite = sprite;
            if (sprite) image->SetNativeSize();
        }
    });
}

void ChestPopupController::OnChestOpened() {
    _prizeProcessing = false;
    ++_openedChestsCount;
    // The key was already spent at the click; the buttons are worked out again because the set of
    // opened chests may have changed since.
    ShowKeys();
}

void ChestPopupController::OnGetKeysClick() {
    StatisticJewelry::AdRequestedRewarded(AdStatName, UserData::Instance().GetLevel());
}

void ChestPopupController::OnRewardReceived(bool rewarded) {
    // After Close the keys are 0 and the chain has moved on, so a late reward must not refill
    // them.
    if (!rewarded || _closed) return;  // an unfinished video changes nothing
    StatisticJewelry::AdShownRewarded(AdStatName, UserData::Instance().GetLevel());
    UserData::Instance().OnRewardedVideoWatched();
    if (_keysManager) _keysManager->SetUserKeysCount(KeysManager::MaxKeys);
}

void ChestPopupController::Close() {
    if (_closed) return;
    // Set before the calls below, so that nothing they trigger can enter Close again and finish
    // the chain twice.
    _closed = true;
    if (_keysManager) _keysManager->SetUserKeysCount(0);
    gameObject().SetActive(false);
    PopupsManager::FinishChain(engine());
}
