#include "cutting/contour_picker_widget.h"

#include <algorithm>
#include <string>

#include "analytics/statistic_jewelry.h"
#include "cutting/stones_configs.h"
#include "cutting/user_stones.h"
#include "ads/ads_manager_link.h"
#include "flow/game_screen.h"
#include "flow/money_progress.h"
#include "player/user_data.h"

namespace {

void RemoveFirst(std::vector<int>& list, int id) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it != list.end()) list.erase(it);
}

int RandomOf(const std::vector<int>& list) {
    return list[static_cast<std::size_t>(engine::Random::Shared().Range(0, static_cast<int>(list.size())))];
}

const AdsModule::AdPlacementHolder* PlacementOf(const ContourPickerWidget::ItemData& item) {
    return item.itemButton ? item.itemButton->GetComponent<AdsModule::AdPlacementHolder>() : nullptr;
}

}  // namespace

// ---- lifecycle ----

void ContourPickerWidget::Start() {
    if (!Instance) Instance = this;
    _itemUnlocked = {true, false, false, false};
    IsGoodResult = true;
    LockGoodResult = false;
    if (static_cast<int>(items.size()) != SlotCount)
        engine::LogError("ContourPickerWidget: " + std::to_string(items.size()) + " slots are set, " +
                         std::to_string(SlotCount) + " are expected");

    _allItems = cutting::StonesConfigs::GetAllIds();
    _openedItems = cutting::UserStones::Instance().GetUnlockedContours();
    _closedItems = cutting::UserStones::Instance().GetLockedContours();

    Select(0);
    FillSlots();
}

void ContourPickerWidget::OnDisable() {
    AdsModule::IAdsManager* ads = AdsModule::AdsManagerLink::Instance();
    if (!ads) return;
    for (const auto& item : items)
        if (const auto* holder = PlacementOf(item)) ads->CancelReward(holder->placementName);
}

void ContourPickerWidget::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void ContourPickerWidget::Hide() {
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}

// ---- the four slots ----

void ContourPickerWidget::FillSlots() {
    const auto offered = [this](int id) { return std::find(_allItems.begin(), _allItems.end(), id) != _allItems.end(); };
    // What a slot may still offer: ids of the catalogue that no slot offers
    // yet, each once (a damaged owned list may hold an id twice).
    const auto unoffered = [&](const std::vector<int>& ids) {
        std::vector<int> left;
        for (int id : ids)
            if (offered(id) && std::find(_slotStones.begin(), _slotStones.end(), id) == _slotStones.end() &&
                std::find(left.begin(), left.end(), id) == left.end())
                left.push_back(id);
        return left;
    };

    // The ordered contour.
    const int gemIndex = UserData::Instance().GetGemIndex();
    _orderStone = IsComplexOrder() ? ComplexCurrentGemId() : gemIndex;
    RemoveFirst(_openedItems, _orderStone);
    PrepareItem(static_cast<int>(ItemPos::First), _orderStone, false);

    // The elite contour, unless it is the level's own stone; it is settled
    // before the random slot so that slot does not offer it a second time.
    const int fourth = static_cast<int>(ItemPos::Fourth);
    const int elite = _allItems.empty() ? -1 : _allItems.back();
    const bool eliteShown = !_allItems.empty() && static_cast<int>(_allItems.size()) != gemIndex + 1 && elite != _orderStone;
    if (eliteShown) _slotStones[fourth] = elite;

    // The fixed owned contour; when that is the ordered one, the first other
    // owned contour instead, so no two slots offer the same stone.
    const int second = static_cast<int>(ItemPos::Second);
    RemoveFirst(_openedItems, OwnedSlotContour);
    if (offered(OwnedSlotContour) && OwnedSlotContour != _orderStone) {
        PrepareItem(second, OwnedSlotContour, false);
    } else if (const std::vector<int> owned = unoffered(_openedItems); !owned.empty()) {
        RemoveFirst(_openedItems, owned.front());
        PrepareItem(second, owned.front(), false);
    } else {
        HideSlot(second);
    }

    // A random contour: a locked one behind an ad, else an owned one for
    // free, never one another slot offers.
    const int third = static_cast<int>(ItemPos::Third);
    if (const std::vector<int> locked = unoffered(_closedItems); !locked.empty()) {
        PrepareItem(third, RandomOf(locked), true);
    } else if (const std::vector<int> owned = unoffered(_openedItems); !owned.empty()) {
        _itemUnlocked[third] = true;
        PrepareItem(third, RandomOf(owned), false);
    } else {
        HideSlot(third);  // nothing is left to offer
    }

    if (eliteShown) PrepareItem(fourth, elite, true);
    else HideSlot(fourth);
}

void ContourPickerWidget::PrepareItem(int slot, int stoneId, bool behindAd) {
    _slotStones[slot] = stoneId;
    _slotBehindAd[slot] = behindAd;
    if (slot >= static_cast<int>(items.size())) return;
    ItemData& item = items[slot];
    if (item.contour) {
        item.contour->sprite = cutting::StonesConfigs::GetSmallContour(stoneId);
        item.contour->SetNativeSize();
    }
    if (item.adsIcon) item.adsIcon->SetActive(behindAd);
    if (item.itemButton)
        item.itemButton->onClick.Subscribe([self = engine::Ref<ContourPickerWidget>(this), slot] {
            if (self) self->OnItemClicked(slot);
        });
}

void ContourPickerWidget::HideSlot(int slot) {
    _slotStones[slot] = -1;
    if (slot < static_cast<int>(items.size()) && items[slot].itemButton)
        items[slot].itemButton->gameObject().SetActive(false);
}

void ContourPickerWidget::Select(int slot) {
    _selected = slot;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (items[i].border) items[i].border->SetActive(i == slot);
}

// ---- clicks ----

void ContourPickerWidget::OnItemClicked(int slot) {
    if (!slotOffered(slot)) return;
    if (_slotBehindAd[slot] && !_itemUnlocked[slot]) RequestRewardedPick(slot);
    else TakeItem(slot, false);
}

std::vector<int> ContourPickerWidget::ActiveBadgeSlots() const {
    std::vector<int> slots;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (items[i].adsIcon && items[i].adsIcon->activeSelf()) slots.push_back(i);
    return slots;
}

void ContourPickerWidget::SetBadgeSlotsInteractable(const std::vector<int>& slots, bool interactable) {
    for (int i : slots)
        if (i < static_cast<int>(items.size()) && items[i].itemButton) items[i].itemButton->SetInteractable(interactable);
}

void ContourPickerWidget::RequestRewardedPick(int slot) {
    AdsModule::IAdsManager* ads = AdsModule::AdsManagerLink::Instance();
    if (!ads) {
        engine::LogError(AdsModule::NoAdsManagerMessage);
        return;  // the slot stays locked
    }
    const auto* holder = slot < static_cast<int>(items.size()) ? PlacementOf(items[slot]) : nullptr;
    if (!holder) {
        engine::LogError("ContourPickerWidget: slot " + std::to_string(slot) + " has no ad placement");
        return;
    }
    const std::string eventName = "Ads_cut_shape_" + std::to_string(slot + 1);
    StatisticJewelry::AdRequestedRewarded(eventName, UserData::Instance().GetLevel());
    const std::vector<int> badgeSlots = ActiveBadgeSlots();
    SetBadgeSlotsInteractable(badgeSlots, false);
    ads->ShowReward(holder->placementName, [self = engine::Ref<ContourPickerWidget>(this), slot, eventName,
                                            badgeSlots](AdsModule::AdStatus status) {
        if (!self) return;  // the level is gone
        self->SetBadgeSlotsInteractable(badgeSlots, true);
        if (status != AdsModule::AdStatus::Ok) return;  // the slot stays locked
        StatisticJewelry::AdShownRewarded(eventName, UserData::Instance().GetLevel());
        self->TakeItem(slot, true);
    });
}

void ContourPickerWidget::TakeItem(int slot, bool paid) {
    const int stoneId = _slotStones[slot];
    if (slot < static_cast<int>(items.size())) {
        MoneyProgress::SetStepMultiplier(items[slot].moneyMultiplier);
        if (items[slot].adsIcon) items[slot].adsIcon->SetActive(false);
    }
    _itemUnlocked[slot] = true;
    Select(slot);
    // The verdict follows the contour that will be cut: the ordered one is a
    // good result from whichever slot it comes, any other is not, unless a
    // rewarded pick has settled it for this level.
    if (!LockGoodResult) IsGoodResult = stoneId == _orderStone;
    if (paid) {
        IsGoodResult = true;
        LockGoodResult = true;
        UserData::Instance().OnRewardedVideoWatched();
    }
    if (IGameScreen* screen = IGameScreen::Instance()) screen->OnContourChanged(stoneId);
    else engine::LogError("ContourPickerWidget: no game controller to change the contour of");
    ChangeComplexOrderStone(stoneId);
}
