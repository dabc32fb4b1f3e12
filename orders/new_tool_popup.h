// NewToolPopup: offers the polishing tool the tool bar has just filled up
// for. Opening it starts the next tool stretch, whatever the player chooses;
// a granted rewarded video gives the tool and makes it the one in use, the
// lose button reserves it (the progress heads for another tool next time).
// Closing goes on to the new-decoration popup when the decoration bar was
// full as well (ShowNewDecorPopup), otherwise to the next order.
//
// Lifetimes: screen; ShowNewDecorPopup is process-wide, set afresh by the
// order-completed popup each time it opens this one.
#pragma once

#include "orders/new_item_popup.h"
#include "platform/process_state.h"
#include "polishing/polish_machine_logic.h"

class NewToolPopup : public engine::ComponentOf<NewToolPopup, NewItemPopup> {
public:
    static constexpr const char* AdStatName = "Ads_unlock_tool";
    static constexpr const char* UnlockGroup = "Polish_tools";

    engine::Ref<ui::Image> toolImage;
    engine::Ref<::PolishMachineLogic> PolishMachineLogic;

    template <class V>
    void Fields(V& v) {
        PopupBase::Fields(v);
        v("toolImage", toolImage);
        v("PolishMachineLogic", PolishMachineLogic);
    }

    static inline engine::ProcessLocal<bool> ShowNewDecorPopup{false};

    void Init() override;
    void OnGetButtonClick() override;
    void OnLooseButtonClick() override;

    int toolId() const { return _toolId; }

protected:
    void GiveItem() override;
    void AfterClose() override;

private:
    int _toolId = -1;
};
