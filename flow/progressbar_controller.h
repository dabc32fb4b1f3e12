// ProgressbarController: the step progress bar of the game screen. The slider
// shows how far the order has come (a fixed share per step) and each slot of
// stepIcons shows a "completed" mark for the steps behind and a "current"
// mark for the step the order is in.
//
// Lifetimes: Instance is process-wide (empty again once its bar is
// destroyed); the fields belong to the screen.
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

class ProgressbarController : public engine::ComponentOf<ProgressbarController> {
public:
    engine::Ref<ui::Slider> slider;
    std::vector<engine::Ref<engine::Transform>> stepIcons;  // one slot per step
    engine::Ref<engine::GameObject> currentStepPrefab;      // template of the current-step mark
    engine::Ref<engine::GameObject> completedStepPrefab;    // template of a completed-step mark
    float _progressStep = 0.25f;                            // slider share per step

    template <class V>
    void Fields(V& v) {
        v("slider", slider);
        v("stepIcons", stepIcons);
        v("currentStepPrefab", currentStepPrefab);
        v("completedStepPrefab", completedStepPrefab);
        v("_progressStep", _progressStep);
    }

    // The first bar created while none is registered.
    static inline engine::ProcessLocal<engine::Ref<ProgressbarController>> Instance;

    // Reads GameController::Instance's step and redraws the registered bar.
    static void UpdateProgress();
    // Hides the registered bar's object.
    static void Hide();

    // Redraws this bar for step `step` (as an int).
    void Refresh(int step);

    void Awake() override;
    void Start() override;

private:
    std::vector<bool> _marked;  // per slot: it holds a mark this bar made

};
