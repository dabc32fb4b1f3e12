/*
 * Redraws the whole row from the two counts on each call, so it needs no earlier state.
 */
#include "orders/complex_order_progress.h"

#include <algorithm>

void ComplexOrderProgress::SetProgress(int currentValue, int maxValue) {
    const int count = std::min(maxValue, static_cast<int>(steps.size()));
    for (int i = 0; i < count; ++i) {
        ui::Image* step = steps[static_cast<std::size_t>(i)].get();
        if (!step) continue;
        const bool done = i < currentValue;
        step->sprite = done ? stepSpriteDone : stepSpriteUndone;
        if (step->transform().childCount() > 0) step->transform().GetChild(0).gameObject().SetActive(!done);
    }
    // Three filled slots read stepsFill[2]; zero also reads entry 0. An index past the table
    // leaves the bar unchanged.
    const int fill = std::max(0, currentValue - 1);
    if (progressFill && fill < static_cast<int>(stepsFill.size()))
        progressFill->fillAmount = stepsFill[static_cast<std::size_t>(fill)];
}
