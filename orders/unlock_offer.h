// UnlockOffer: what a finished order brought toward the next polishing tool
// and the next decoration, read once for the order-completed popup: the two
// targets, the bars' values before and after the order, and which
// new-item popups follow (the tool first, then the decoration).
//
// A bar whose target is -1 (nothing left to unlock) is never full, so no
// popup offers from it.
#pragma once

#include <array>
#include <vector>

class PolishMachineLogic;

struct UnlockOffer {
    enum class Popup { NewTool, NewDecor };

    int toolId = -1;           // PolishMachineLogic::GetNearestClosedMachineId(); -1: none left
    int toolPercent = 0;       // ToolsProgressLogic::GetProgress(), 0 without a target
    int toolPrevPercent = 0;   // ToolsProgressLogic::GetPrevProgress(), 0 without a target
    int decorId = -1;          // UserDecors::GetNearestLockedDecor(); -1: none left
    std::array<int, 2> decorValues{0, 1};  // DecorsProgressLogic::GetValues() [done, needed]
    float decorPrevFraction = 0;           // DecorsProgressLogic::GetPrevProgress()

    // Reads the progress now. Without a tools catalogue no tool is offered.
    static UnlockOffer Read(const PolishMachineLogic* tools);
    // The final screen's question: does the order-completed popup have
    // anything to show (a tool still closed, a decoration not owned)?
    static bool AnythingToUnlock(const PolishMachineLogic* tools);

    bool ToolReady() const { return toolId != -1 && toolPercent == 100; }
    bool DecorReady() const { return decorId != -1 && decorValues[0] == decorValues[1]; }
    // The decoration bar's target in percent, min(100, done / needed x 100).
    float DecorPercent() const;
    // The new-item popups that follow the order-completed popup, in order.
    std::vector<Popup> Popups() const;
};
