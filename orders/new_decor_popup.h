// NewDecorPopup: offers the decoration the decoration bar has just filled up
// for. Opening it starts the next decoration stretch; a granted rewarded
// video gives the decoration, the lose button reserves it. Closing goes on
// to the next order.
//
// Lifetimes: screen.
#pragma once

#include "orders/new_item_popup.h"

class NewDecorPopup : public engine::ComponentOf<NewDecorPopup, NewItemPopup> {
public:
    static constexpr const char* AdStatName = "Ads_unlock_decoration";
    static constexpr const char* UnlockGroup = "Decoration";
    static constexpr const char* LevelTextKey = "level";

    engine::Ref<ui::Image> decorImage;
    engine::Ref<ui::Text> levelText;

    template <class V>
    void Fields(V& v) {
        PopupBase::Fields(v);
        v("decorImage", decorImage);
        v("levelText", levelText);
    }

    void Init() override;
    void OnGetButtonClick() override;
    void OnLooseButtonClick() override;

    int decorId() const { return _decorId; }

protected:
    void GiveItem() override;
    void AfterClose() override;

private:
    int _decorId = -1;
};
