// ToolsProgressLogic: finished orders counted toward the next polishing
// tool, in stretches: 2 orders for the first tool, then 3 for every further
// one. The order-completed popup shows the percent; the new-tool popup ends
// the stretch when it opens (IncreaseIndices), whether or not the player
// takes the tool. Until then the count keeps growing and the percent stays
// at 100.
//
// Lifetimes: saved only ("levels_cap_index", "tool_progress_since"); every
// query reads the store and UserData::ProgressLevel() again.
#pragma once

#include <array>

#include "player/singleton_base.h"

class ToolsProgressLogic : public SingletonBase<ToolsProgressLogic> {
public:
    static constexpr const char* CapIndexKey = "levels_cap_index";
    static constexpr const char* SinceKey = "tool_progress_since";
    // Orders needed for the first tool, then for every further tool (the
    // last entry repeats for ever).
    static constexpr std::array<int, 2> LevelsNeedToGetNewTool{2, 3};

    // Percent 0..100 of the current stretch, rounded up.
    int GetProgress() const;
    // Percent before the last finished order, rounded down.
    int GetPrevProgress() const;
    // The stretch is complete: the new-tool popup may open.
    bool IsFull() const { return GetProgress() == 100; }
    // Starts the next stretch at the current progress level.
    void IncreaseIndices();

private:
    friend class SingletonBase<ToolsProgressLogic>;
    ToolsProgressLogic() = default;
};
