// ToolsPickerWidget: the row of four polishing-tool buttons shown at the
// start of the polish step. The player may switch tools before rubbing; each
// button also sets the polish step's money multiplier. Which tool each
// button offers is polishing::PickTools (tool_picks.h): the current tool, an
// owned one, and two tools the player does not own, lent for this level
// after a rewarded video. The polishing machine hides the picker at the
// first counted erase.
//
// A free pick becomes the player's current tool (kept for later levels); a
// rewarded pick is used for this level only (PolishMachineLogic::ActiveToolId,
// which the next level forgets).
//
// Lifetimes:
//   process   Instance (the first picker created; empty once it is destroyed)
//   screen    the buttons and what they offer
#pragma once

#include <array>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"
#include "polishing/polish_machine_logic.h"
#include "polishing/tool_picks.h"

class ToolsPickerWidget : public engine::ComponentOf<ToolsPickerWidget> {
public:
    enum class ItemPos { First = 0, Second = 1, Third = 2, Fourth = 3 };
    static constexpr int ItemCount = polishing::ToolOfferCount;

    struct ItemData {
        engine::Ref<ui::Button> itemButton;       // carries the ad placement holder of a rewarded item
        engine::Ref<engine::GameObject> border;   // selection frame
        engine::Ref<ui::Image> icon;              // the tool's icon
        int moneyMultiplier = 1;                  // polish step multiplier when chosen
        engine::Ref<engine::GameObject> adsIcon;  // ad badge; may be absent

        template <class V>
        void Fields(V& v) {
            v("itemButton", itemButton);
            v("border", border);
            v("icon", icon);
            v("moneyMultiplier", moneyMultiplier);
            v("adsIcon", adsIcon);
        }
    };

    // ---- scene settings ----
    std::vector<ItemData> items;                 // four buttons, in ItemPos order
    engine::Ref<PolishMachineLogic> toolsConfig;  // the tools catalogue

    template <class V>
    void Fields(V& v) {
        v("items", items);
        v("PolishMachineLogic", toolsConfig);
    }

    // ---- process-wide ----
    static inline engine::ProcessLocal<engine::Ref<ToolsPickerWidget>> Instance;

    // Deactivates the picker's object if it is active.
    void Hide();
    // A click on item `item` (what its button does).
    void OnItemClicked(int item);

    // ---- state read by tests ----
    int selectedItem() const { return _selected; }
    int itemTool(int item) const { return ValidItem(item) ? _offers[item].toolId : -1; }
    bool itemBehindAd(int item) const { return ValidItem(item) && _offers[item].behindAd; }
    bool itemUnlocked(int item) const { return ValidItem(item) && _itemUnlocked[item]; }

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static bool ValidItem(int item) { return item >= 0 && item < ItemCount; }
    void FillItems();
    void PrepareItem(int item);
    void HideItem(int item);
    void Select(int item);
    void RequestRewardedPick(int item);
    void TakeItem(int item, bool isAds);
    std::vector<int> ActiveBadgeItems() const;
    void SetItemsInteractable(const std::vector<int>& list, bool interactable);

    polishing::ToolOffers _offers{};
    std::array<bool, ItemCount> _itemUnlocked{true, false, false, false};
    int _selected = 0;
};
