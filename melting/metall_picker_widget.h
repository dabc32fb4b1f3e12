// MetallPickerWidget: before melting begins the player may choose the metal
// of the ring. Four buttons:
//   0 (First)   the ring's own gold, free
//   1 (Second)  the other plain gold (white for a standard ring, standard
//               for any other), free
//   2 (Third)   rose gold, behind a rewarded video
//   3 (Fourth)  meteorite gold, behind a rewarded video
// Each button sets the melting coins' multiplier. A free pick of the second
// gold marks the level's result as not good (paid at 80 %) unless a rewarded
// pick has secured it; a rewarded pick makes it good for the rest of the
// level. The melting screen hides the picker once melting begins.
//
// Lifetimes:
//   process   Instance (the first picker created; empty once destroyed)
//   screen    the buttons and what they offer; nothing is saved
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "melting/materials_manager.h"
#include "platform/engine.h"
#include "platform/texture.h"
#include "platform/ui.h"

class MetallPickerWidget : public engine::ComponentOf<MetallPickerWidget> {
public:
    using Metal = MaterialsManager::MetallMaterial;
    enum class ItemPos { First = 0, Second = 1, Third = 2, Fourth = 3 };
    static constexpr int ItemCount = 4;
    static constexpr const char* GoldStandardName = "Gold_Standard";
    static constexpr const char* AdEventFormat = "Ads_melt_metal_";  // + the button number from 1

    struct ItemData {
        Metal material = Metal::GoldStandard;  // for the designer; the code decides the metal
        engine::Ref<ui::Button> itemButton;    // carries the ad placement holder of a rewarded item
        engine::Ref<ui::Image> metallIcon;
        engine::Ref<engine::GameObject> border;   // selection frame
        int moneyMultiplier = 1;                  // melting coins multiplier when taken
        engine::Ref<engine::GameObject> adsIcon;  // ad badge; may be absent

        template <class V>
        void Fields(V& v) {
            v("material", material);
            v("itemButton", itemButton);
            v("metallIcon", metallIcon);
            v("border", border);
            v("moneyMultiplier", moneyMultiplier);
            v("adsIcon", adsIcon);
        }
    };

    struct MaterialSprite {
        Metal material = Metal::GoldStandard;  // for the designer; item i shows entry i
        std::shared_ptr<engine::Sprite> sprite;

        template <class V>
        void Fields(V& v) {
            v("material", material);
            v("sprite", sprite);
        }
    };

    // ---- scene settings ----
    std::vector<ItemData> items;          // four, in ItemPos order
    std::vector<MaterialSprite> sprites;  // at least four

    template <class V>
    void Fields(V& v) {
        v("items", items);
        v("sprites", sprites);
    }

    static inline engine::ProcessLocal<engine::Ref<MetallPickerWidget>> Instance;

    // Deactivates the picker's object if it is active.
    void Hide();
    // A click on item `index` (what its button does).
    void OnItemClicked(int index);

    // ---- state read by tests ----
    Metal itemMetal(int index) const { return ValidItem(index) ? _itemMetal[index] : Metal::GoldStandard; }
    bool itemUnlocked(int index) const { return ValidItem(index) && _itemUnlocked[index]; }
    bool itemBehindAd(int index) const { return ValidItem(index) && _itemIsAds[index]; }
    int selectedItem() const { return _selected; }
    Metal secondType() const { return _secondType; }

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static bool ValidItem(int index) { return index >= 0 && index < ItemCount; }
    void PrepareItem(int index, Metal metal, bool isAds);
    void RequestRewardedItem(int index);
    void TakeItem(int index, bool isAds);
    void Select(int index);
    std::vector<int> ActiveBadgeItems() const;
    void SetItemsInteractable(const std::vector<int>& indices, bool interactable);

    std::array<bool, ItemCount> _itemUnlocked{true, false, false, false};
    std::array<Metal, ItemCount> _itemMetal{Metal::GoldStandard, Metal::GoldWhite, Metal::GoldRose, Metal::GoldMeteorite};
    std::array<bool, ItemCount> _itemIsAds{false, false, true, true};
    Metal _secondType = Metal::GoldWhite;
    int _selected = 0;
};
