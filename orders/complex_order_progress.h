// ComplexOrderProgress: the row of slot markers of a complex order (one for
// orders of five slots, one for three): done slots show the done sprite
// with their first child hidden, open ones the undone sprite with it shown,
// and the bar behind them fills by the number of filled slots.
//
// Lifetimes: screen.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/texture.h"
#include "platform/ui.h"

class ComplexOrderProgress : public engine::ComponentOf<ComplexOrderProgress> {
public:
    engine::Ref<ui::Image> progressFill;  // a Filled image
    std::vector<engine::Ref<ui::Image>> steps;
    std::vector<float> stepsFill;  // fill amount by filled slots minus one
    std::shared_ptr<engine::Sprite> stepSpriteUndone, stepSpriteDone;

    template <class V>
    void Fields(V& v) {
        v("progressFill", progressFill);
        v("steps", steps);
        v("stepsFill", stepsFill);
        v("stepSpriteUndone", stepSpriteUndone);
        v("stepSpriteDone", stepSpriteDone);
    }

    // Slots 0 .. current - 1 done, current .. max - 1 open.
    void SetProgress(int currentValue, int maxValue);
};
