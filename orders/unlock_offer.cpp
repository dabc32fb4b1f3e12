/*
 * Gathers tool and decoration progress into one snapshot, from which the ready checks and the
 * popup list are then worked out without asking the progress classes again.
 */
#include "orders/unlock_offer.h"

#include <algorithm>

#include "orders/decors_progress_logic.h"
#include "orders/tools_progress_logic.h"
#include "orders/user_decors.h"
#include "polishing/polish_machine_logic.h"

UnlockOffer UnlockOffer::Read(const PolishMachineLogic* tools) {
    UnlockOffer offer;
    offer.toolId = tools ? tools->GetNearestClosedMachineId() : -1;
    // Without a target the percentages keep their initial 0, so ToolReady stays false.
    if (offer.toolId != -1) {
        const ToolsProgressLogic& progress = ToolsProgressLogic::Instance();
        offer.toolPercent = progress.GetProgress();
        offer.toolPrevPercent = progress.GetPrevProgress();
    }
    // This lookup can write to the store: it clears the refused decorations once no other is left.
    offer.decorId = UserDecors::Instance().GetNearestLockedDecor();
    if (offer.decorId != -1) {
        const DecorsProgressLogic& progress = DecorsProgressLogic::Instance();
        offer.decorValues = progress.GetValues();
        offer.decorPrevFraction = progress.GetPrevProgress();
    }
    return offer;
}

bool UnlockOffer::AnythingToUnlock(const PolishMachineLogic* tools) {
    return (tools && tools->GetNearestClosedMachineId() != -1) || DecorsProgressLogic::Instance().IsEnabled();
}

float UnlockOffer::DecorPercent() const {
    // Guards the division below. Otherwise 3 of 4 gives 75, and 5 of 4 is capped at 100.
    if (decorValues[1] <= 0) return 0;
    return std::min(100.0f, static_cast<float>(decorValues[0]) / static_cast<float>(decorValues[1]) * 100.0f);
}

std::vector<UnlockOffer::Popup> UnlockOffer::Popups() const {
    std::vector<Popup> popups;
    if (ToolReady()) popups.push_back(Popup::NewTool);
    if (DecorReady()) popups.push_back(Popup::NewDecor);
    return popups;
}
