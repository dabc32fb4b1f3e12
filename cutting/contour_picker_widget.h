// ContourPickerWidget: before the first cut of a level the player may swap
// the ordered contour for another one. Four slots:
//   0 (First)   the ordered contour, free
//   1 (Second)  contour 3, free (when contour 3 is the ordered one, the
//               first other owned contour)
//   2 (Third)   a random locked contour behind a rewarded ad, or a random
//               owned one, free, when none is locked
//   3 (Fourth)  the elite contour (the catalogue's last id), behind an ad
// No two slots offer the same contour: a slot with nothing else left to
// offer is hidden.
// Each slot sets the cut step's money multiplier. A free pick of another
// contour than the ordered one marks the level's result as not good (paid at
// 80 %) unless a rewarded pick was made in this level. The cut step hides the
// picker after the first successful cut.
//
// Lifetimes:
//   process   Instance, IsGoodResult, LockGoodResult (read by the final
//             screen and the payout after the picker is gone; every start
//             sets them back to none/true/false)
//   screen    the slots and what they offer
#pragma once

#include <array>
#include <vector>

#include "flow/complex_order_link.h"
#include "platform/engine.h"
#include "platform/ui.h"

class ContourPickerWidget : public engine::ComponentOf<ContourPickerWidget> {
public:
    enum class ItemPos { First = 0, Second = 1, Third = 2, Fourth = 3 };
    static constexpr int SlotCount = 4;
    static constexpr int OwnedSlotContour = 3;  // slot 1 offers this contour unless it is ordered

    struct ItemData {
        engine::Ref<ui::Button> itemButton;  // carries the slot's ad placement holder
        engine::Ref<engine::GameObject> border;   // selection frame
        engine::Ref<ui::Image> contour;           // the slot's small contour sprite
        int moneyMultiplier = 1;                  // cut step multiplier when chosen
        engine::Ref<engine::GameObject> adsIcon;  // ad badge; may be absent

        template <class V>
        void Fields(V& v) {
            v("itemButton", itemButton);
            v("border", border);
            v("contour", contour);
            v("moneyMultiplier", moneyMultiplier);
            v("adsIcon", adsIcon);
        }
    };

    // ---- scene settings ----
    std::vector<ItemData> items;  // four slots, in ItemPos order

    template <class V>
    void Fields(V& v) {
        v("items", items);
    }

    // ---- process-wide ----
    static inline engine::ProcessLocal<engine::Ref<ContourPickerWidget>> Instance;
    // The level's result counts as good (full payout, the client's "Good").
    static inline engine::ProcessLocal<bool> IsGoodResult{true};
    // A rewarded pick was made in this level; later picks keep IsGoodResult.
    static inline engine::ProcessLocal<bool> LockGoodResult{false};

    // Deactivates the picker's object if it is active.
    void Hide();
    // A click on slot `slot` (what its button does).
    void OnItemClicked(int slot);

    // ---- state read by tests ----
    int selectedSlot() const { return _selected; }
    int slotStone(int slot) const { return ValidSlot(slot) ? _slotStones[slot] : -1; }
    bool slotBehindAd(int slot) const { return ValidSlot(slot) && _slotBehindAd[slot]; }
    bool slotUnlocked(int slot) const { return ValidSlot(slot) && _itemUnlocked[slot]; }
    bool slotOffered(int slot) const { return ValidSlot(slot) && _slotStones[slot] >= 0; }

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static bool ValidSlot(int slot) { return slot >= 0 && slot < SlotCount; }
    void FillSlots();
    void PrepareItem(int slot, int stoneId, bool behindAd);
    void HideSlot(int slot);
    void Select(int slot);
    void RequestRewardedPick(int slot);
    void TakeItem(int slot, bool paid);
    void SetBadgeSlotsInteractable(const std::vector<int>& slots, bool interactable);
    std::vector<int> ActiveBadgeSlots() const;
    // The complex order in progress, if any (flow/complex_order_link.h).
    bool IsComplexOrder() const { return IComplexOrder::InComplexOrder(); }
    int ComplexCurrentGemId() const { return IsComplexOrder() ? IComplexOrder::Instance()->CurrentGemId() : -1; }
    void ChangeComplexOrderStone(int stoneId) {
        if (IsComplexOrder()) IComplexOrder::Instance()->ChangeOrderCurrentStone(stoneId);
    }

    std::vector<int> _allItems, _openedItems, _closedItems;  // contour ids
    std::array<bool, SlotCount> _itemUnlocked{true, false, false, false};
    std::array<int, SlotCount> _slotStones{-1, -1, -1, -1};  // -1: the slot offers nothing
    std::array<bool, SlotCount> _slotBehindAd{false, false, false, false};
    int _orderStone = -1;  // the ordered contour (slot 0)
    int _selected = 0;
};
