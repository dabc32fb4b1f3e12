// DecorsProgressLogic: finished orders counted toward the next decoration,
// 3 orders a stretch. The order-completed popup shows the bar as
// [done, needed] with a divider between orders; the new-decoration popup ends
// the stretch when it opens (IncreaseIndices).
//
// Lifetimes: saved only ("levels_cap_index_decor", "decor_progress_since");
// every query reads the store and UserData::ProgressLevel() again.
#pragma once

#include <array>

#include "player/singleton_base.h"

class DecorsProgressLogic : public SingletonBase<DecorsProgressLogic> {
public:
    static constexpr const char* CapIndexKey = "levels_cap_index_decor";
    static constexpr const char* SinceKey = "decor_progress_since";
    // Orders needed for every decoration (the last entry repeats for ever).
    static constexpr std::array<int, 1> LevelsNeedToGetNewDecor{3};

    // The positions of GetValues' two ints.
    enum Limits { Current = 0, To = 1 };

    // [done, needed] of the current stretch; done never above needed.
    std::array<int, 2> GetValues() const;
    // The fraction before the last finished order; not capped, so it passes
    // 1 when orders were finished without the popup ending the stretch.
    float GetPrevProgress() const;
    // The stretch is complete: the new-decoration popup may open.
    bool IsFull() const;
    // Starts the next stretch at the current progress level.
    void IncreaseIndices();
    // True while some decoration of the catalogue is not owned.
    bool IsEnabled() const;

private:
    friend class SingletonBase<DecorsProgressLogic>;
    DecorsProgressLogic() = default;
};
