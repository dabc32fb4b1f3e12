/*
 * Fills the picker's four buttons with drawn tools and turns a click into a change of tool. Start
 * frames the first item and lets FillItems draw the offers once; later clicks only read them.
 * OnItemClicked sends a free or already unlocked item straight to TakeItem, and a locked one
 * through RequestRewardedPick, whose ad callback ends in TakeItem as well. TakeItem is thus the
 * one place where a click changes the multiplier, the active tool and the unlocked state.
 */
#include "polishing/tools_picker_widget.h"

#include <string>

#include "ads/ads_manager_link.h"
#include "analytics/statistic_jewelry.h"
#include "flow/game_screen.h"
#include "flow/money_progress.h"
#include "platform/random.h"
#include "player/user_data.h"
#include "polishing/polish_machine.h"

namespace {

// Null both for an unset button and for a button without a holder. OnDisable skips such items,
// while RequestRewardedPick logs an error and leaves the item locked.
const AdsModule::AdPlacementHolder* PlacementOf(const ToolsPickerWidget::ItemData& item) {
    return item.itemButton ? item.itemButton->GetComponent<AdsModule::AdPlacementHolder>() : nullptr;
}

}  // namespace

// ---- lifecycle ----

// Registered on creation as well, so the polishing machine finds the picker
// even when the picker's object has not started yet.
void ToolsPickerWidget::Awake() {
    if (!Instance) Instance = this;
}

void ToolsPickerWidget::Start() {
    if (!Instance) Instance = this;
    _itemUnlocked = {true, false, false, false};
    if (static_cast<int>(items.size()) != ItemCount)
        engine::LogError("ToolsPickerWidget: " + std::to_string(items.size()) + " items are set, " +
                         std::to_string(ItemCount) + " are expected");
    // Moves the frame only. The active tool and the money multiplier stay as they are until an
    // item is clicked.
    Select(static_cast<int>(ItemPos::First));
    FillItems();
}

void ToolsPickerWidget::OnDisable() {
    AdsModule::IAdsManager* ads = AdsModule::AdsManagerLink::Instance();
    if (!ads) return;
    // The cancel goes out for each item with a placement, whether or not its ad was requested.
    for (const auto& item : items)
        if (const auto* holder = PlacementOf(item)) ads->CancelReward(holder->placementName);
}

void ToolsPickerWidget::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void ToolsPickerWidget::Hide() {
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}

// ---- the four items ----

void ToolsPickerWidget::FillItems() {
    // Cleared offers hold tool id -1, so without a catalogue the loop below hides all the buttons.
    _offers = {};
    if (!toolsConfig) {
        engine::LogError("ToolsPickerWidget: no tools catalogue; no tool is offered");
    } else {
        const std::vector<int> all = toolsConfig->GetAllIds();
        if (static_cast<int>(all.size()) < ItemCount)
            engine::LogError("ToolsPickerWidget: the tools catalogue has " + std::to_string(all.size()) +
                             " tools, " + std::to_string(ItemCount) + " are expected; the items left without a "
                             "tool are hidden");
        _offers = polishing::PickTools(all, toolsConfig->GetOpenedPolishMachinesList(),
                                       PolishMachineLogic::GetUserCurPolishMachineId(), engine::Random::Shared());
    }
    for (int i = 0; i < ItemCount; ++i) {
        // An empty offer counts as unlocked here, which has no effect: OnItemClicked turns away a
        // tool id of -1 before it looks at the lock.
        _itemUnlocked[i] = !_offers[i].behindAd;
        if (_offers[i].toolId >= 0) PrepareItem(i);
        else HideItem(i);
    }
}

void ToolsPickerWidget::PrepareItem(int item) {
    // The scene may set fewer buttons than there are offers; an offer without a button is skipped.
    if (item >= static_cast<int>(items.size())) return;
    ItemData& data = items[item];
    if (data.icon) {
        data.icon->sprite = toolsConfig->GetToolSprite(_offers[item].toolId);
        // Comes after the sprite is set, because the native size is that of the current sprite.
        data.icon->SetNativeSize();
    }
    if (data.adsIcon) data.adsIcon->SetActive(_offers[item].behindAd);
    if (data.itemButton)
        data.itemButton->onClick.Subscribe([self = engine::Ref<ToolsPickerWidget>(this), item] {
            // The listener holds a reference it can test, so a click that arrives after the picker
            // is gone does nothing.
            if (self) self->OnItemClicked(item);
        });
}

void ToolsPickerWidget::HideItem(int item) {
    if (item < static_cast<int>(items.size()) && items[item].itemButton)
        items[item].itemButton->gameObject().SetActive(false);
}

void ToolsPickerWidget::Select(int item) {
    _selected = item;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (items[i].border) items[i].border->SetActive(i == item);
}

// ---- clicks ----

void ToolsPickerWidget::OnItemClicked(int item) {
    // itemTool gives -1 for an index outside 0 to 3 as well as for an empty offer, so this one
    // test guards the array reads below.
    if (itemTool(item) < 0) return;
    // A rewarded item unlocked earlier in this level is taken without an ad
    // and still counts as lent.
    if (_offers[item].behindAd && !_itemUnlocked[item]) RequestRewardedPick(item);
    else TakeItem(item, _offers[item].behindAd);
}

// The items whose ad badge still shows. TakeItem hides the badge, so an item already taken drops
// out of the list.
std::vector<int> ToolsPickerWidget::ActiveBadgeItems() const {
    std::vector<int> list;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (items[i].adsIcon && items[i].adsIcon->activeSelf()) list.push_back(i);
    return list;
}

void ToolsPickerWidget::SetItemsInteractable(const std::vector<int>& list, bool interactable) {
    for (int i : list)
        if (i < static_cast<int>(items.size()) && items[i].itemButton) items[i].itemButton->SetInteractable(interactable);
}

void ToolsPickerWidget::RequestRewardedPick(int item) {
    AdsModule::IAdsManager* ads = AdsModule::AdsManagerLink::Instance();
    if (!ads) {
        engine::LogError(AdsModule::NoAdsManagerMessage);
        return;  // the item stays locked
    }
    const auto* holder = item < static_cast<int>(items.size()) ? PlacementOf(items[item]) : nullptr;
    if (!holder) {
        engine::LogError("ToolsPickerWidget: item " + std::to_string(item) + " has no ad placement");
        return;
    }
    // Event names count from 1: item 1, the second button, reports "Ads_polish_tool_2".
    const std::string eventName = "Ads_polish_tool_" + std::to_string(item + 1);
    StatisticJewelry::AdRequestedRewarded(eventName, UserData::Instance().GetLevel());
    // The list is taken before the ad and kept by the callback, so exactly the buttons disabled
    // here are enabled again, even if a badge changes in between.
    const std::vector<int> badgeItems = ActiveBadgeItems();
    SetItemsInteractable(badgeItems, false);
    ads->ShowReward(holder->placementName, [self = engine::Ref<ToolsPickerWidget>(this), item, eventName,
                                            badgeItems](AdsModule::AdStatus status) {
        if (!self) return;  // the level is gone
        // Done before the status is tested; otherwise a failed or closed ad would leave the
        // buttons dead.
        self->SetItemsInteractable(badgeItems, true);
        if (status != AdsModule::AdStatus::Ok) return;  // the item stays locked, the tool unchanged
        StatisticJewelry::AdShownRewarded(eventName, UserData::Instance().GetLevel());
        self->TakeItem(item, true);
    });
}

void ToolsPickerWidget::TakeItem(int item, bool isAds) {
    const int toolId = _offers[item].toolId;
    if (item < static_cast<int>(items.size())) {
        MoneyProgress::SetStepMultiplier(items[item].moneyMultiplier);
        if (items[item].adsIcon) items[item].adsIcon->SetActive(false);
    }
    _itemUnlocked[item] = true;
    Select(item);
    // Must be set before InitModel and OnPolishToolChanged below, so that both run with the new
    // tool already active.
    PolishMachineLogic::ActiveToolId = toolId;
    if (isAds) UserData::Instance().OnRewardedVideoWatched();
    else PolishMachineLogic::SetUserCurPolishMachineId(toolId);  // preselected in later levels
    if (PolishMachine::Instance) PolishMachine::Instance->InitModel();
    if (IGameScreen* screen = IGameScreen::Instance()) screen->OnPolishToolChanged(toolId);
}
