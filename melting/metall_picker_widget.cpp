/*
 * Start gives each of the four slots a metal and an ad flag and wires the buttons. A click then
 * goes through OnItemClicked, which either takes the item at once or asks for a rewarded video
 * first. Both routes end in TakeItem, which sets the coin multiplier, updates the result flags
 * shared with ContourPickerWidget and hands the metal to the melting screen. The slot arrays have
 * a fixed size while the item list comes from the scene, so an index valid for one may still be
 * out of range for the other.
 */
#include "melting/metall_picker_widget.h"

#include <string>

#include "ads/ads_manager_link.h"
#include "analytics/statistic_jewelry.h"
#include "cutting/contour_picker_widget.h"
#include "flow/game_screen.h"
#include "flow/money_progress.h"
#include "melting/melting_screen_controller.h"
#include "player/user_data.h"

namespace {

// Null both for an item without a button and for a button without a holder; callers treat the two
// cases alike.
const AdsModule::AdPlacementHolder* PlacementOf(const MetallPickerWidget::ItemData& item) {
    return item.itemButton ? item.itemButton->GetComponent<AdsModule::AdPlacementHolder>() : nullptr;
}

}  // namespace

// ---- lifecycle ----

void MetallPickerWidget::Start() {
    // The first picker to start keeps the slot; a later one works but is not reachable through
    // Instance.
    if (!Instance) Instance = this;
    _itemUnlocked = {true, false, false, false};
    // A wrong count is logged and start-up goes on, because the code below checks an index against
    // the list before using it.
    if (static_cast<int>(items.size()) != ItemCount)
        engine::LogError("MetallPickerWidget: " + std::to_string(items.size()) + " items are set, " +
                         std::to_string(ItemCount) + " are expected");
    if (static_cast<int>(sprites.size()) < ItemCount)
        engine::LogError("MetallPickerWidget: " + std::to_string(sprites.size()) + " sprites are set, at least " +
                         std::to_string(ItemCount) + " are expected");
    // Moves the frame and nothing else: no multiplier is set and no metal reaches the melting
    // screen until an item is taken.
    Select(0);

    // The ring's own gold comes first; the other plain gold second.
    const bool standard = MeltingScreenController::IsGoldStandard(IGameScreen::Instance());
    _secondType = standard ? Metal::GoldWhite : Metal::GoldStandard;
    PrepareItem(static_cast<int>(ItemPos::First), standard ? Metal::GoldStandard : Metal::GoldWhite, false);
    PrepareItem(static_cast<int>(ItemPos::Second), _secondType, false);
    PrepareItem(static_cast<int>(ItemPos::Third), Metal::GoldRose, true);
    PrepareItem(static_cast<int>(ItemPos::Fourth), Metal::GoldMeteorite, true);
}

// Withdraws the request of any item that has a placement, without checking whether one is pending.
void MetallPickerWidget::OnDisable() {
    AdsModule::IAdsManager* ads = AdsModule::AdsManagerLink::Instance();
    if (!ads) return;
    for (const auto& item : items)
        if (const auto* holder = PlacementOf(item)) ads->CancelReward(holder->placementName);
}

void MetallPickerWidget::OnDestroy() {
    // A second picker being destroyed must not clear the entry of the first.
    if (Instance.get() == this) Instance = nullptr;
}

void MetallPickerWidget::Hide() {
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}

// ---- the four items ----

void MetallPickerWidget::PrepareItem(int index, Metal metal, bool isAds) {
    // Stored before the size check, so a slot with no scene item still reports its metal and ad
    // flag.
    _itemMetal[index] = metal;
    _itemIsAds[index] = isAds;
    if (index >= static_cast<int>(items.size())) return;
    ItemData& item = items[index];
    if (item.metallIcon && index < static_cast<int>(sprites.size())) {
        item.metallIcon->sprite = sprites[index].sprite;
        item.metallIcon->SetNativeSize();
    }
    // Another call for the same slot would add a second handler, so Start prepares each slot once.
    // The handler holds a Ref and tests it, since the click may outlive the picker.
    if (item.itemButton)
        item.itemButton->onClick.Subscribe([self = engine::Ref<MetallPickerWidget>(this), index] {
            if (self) self->OnItemClicked(index);
        });
}

// An index beyond the item list leaves all frames off.
void MetallPickerWidget::Select(int index) {
    _selected = index;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (items[i].border) items[i].border->SetActive(i == index);
}

// ---- clicks ----

void MetallPickerWidget::OnItemClicked(int index) {
    if (!ValidItem(index)) return;
    // Once unlocked, a rewarded item takes the free route: after a video for item 2 and a switch
    // to item 1, going back to item 2 needs no second video.
    if (_itemIsAds[index] && !_itemUnlocked[index]) RequestRewardedItem(index);
    else TakeItem(index, false);
}

// A badge goes dark when its item is taken, so the active ones mark the items still offering a
// video.
std::vector<int> MetallPickerWidget::ActiveBadgeItems() const {
    std::vector<int> found;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (items[i].adsIcon && items[i].adsIcon->activeSelf()) found.push_back(i);
    return found;
}

void MetallPickerWidget::SetItemsInteractable(const std::vector<int>& indices, bool interactable) {
    for (int i : indices)
        if (i < static_cast<int>(items.size()) && items[i].itemButton) items[i].itemButton->SetInteractable(interactable);
}

void MetallPickerWidget::RequestRewardedItem(int index) {
    AdsModule::IAdsManager* ads = AdsModule::AdsManagerLink::Instance();
    if (!ads) {
        engine::LogError(AdsModule::NoAdsManagerMessage);
        return;  // the item stays locked
    }
    const auto* holder = index < static_cast<int>(items.size()) ? PlacementOf(items[index]) : nullptr;
    if (!holder) {
        engine::LogError("MetallPickerWidget: item " + std::to_string(index) + " has no ad placement");
        return;
    }
    // Event names count from 1: index 2 gives "Ads_melt_metal_3".
    const std::string eventName = AdEventFormat + std::to_string(index + 1);
    StatisticJewelry::AdRequestedRewarded(eventName, UserData::Instance().GetLevel());
    const std::vector<int> badgeItems = ActiveBadgeItems();
    // Blocks a second video request while this one runs. The callback gets its own copy of the
    // list, so it re-enables the same buttons even if badges have changed meanwhile.
    SetItemsInteractable(badgeItems, false);
    ads->ShowReward(holder->placementName, [self = engine::Ref<MetallPickerWidget>(this), index, eventName,
                                            badgeItems](AdsModule::AdStatus status) {
        if (!self) return;  // the level is gone
        // Comes before the status test so that a failed or abandoned video also gives the buttons
        // back.
        self->SetItemsInteractable(badgeItems, true);
        if (status != AdsModule::AdStatus::Ok) return;  // the item stays locked
        StatisticJewelry::AdShownRewarded(eventName, UserData::Instance().GetLevel());
        self->TakeItem(index, true);
    });
}

void MetallPickerWidget::TakeItem(int index, bool isAds) {
    if (index < static_cast<int>(items.size())) {
        MoneyProgress::SetStepMultiplier(items[index].moneyMultiplier);
        if (items[index].adsIcon) items[index].adsIcon->SetActive(false);
    }
    _itemUnlocked[index] = true;
    // Another gold than the ring's own spoils a good result, unless a
    // rewarded pick has settled it for this level.
    if (index != 0 && !ContourPickerWidget::LockGoodResult) ContourPickerWidget::IsGoodResult = false;
    // Must follow the test above, which may just have cleared the flag. Example: a free pick of
    // item 1 gives false, a rewarded pick of item 2 gives true and locks it, and a return to item
    // 1 leaves it true.
    if (isAds) {
        ContourPickerWidget::IsGoodResult = true;
        ContourPickerWidget::LockGoodResult = true;
        UserData::Instance().OnRewardedVideoWatched();
    }
    Select(index);
    if (MeltingScreenController* screen = MeltingScreenController::Instance.get())
        screen->OnMetallPicked(_itemMetal[index]);
    else engine::LogError("MetallPickerWidget: no melting screen to take the metal");
}
