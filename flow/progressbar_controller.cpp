#include "flow/progressbar_controller.h"

#include "flow/game_controller.h"
#include "ui/extensions.h"

void ProgressbarController::Awake() {
    if (!Instance) Instance = this;
}

void ProgressbarController::Start() {
    if (GameController::Instance) Refresh(GameController::Instance->GetCurrentStep());
}

void ProgressbarController::UpdateProgress() {
    if (Instance && GameController::Instance) Instance->Refresh(GameController::Instance->GetCurrentStep());
}

void ProgressbarController::Hide() {
    if (Instance) Instance->gameObject().SetActive(false);
}

void ProgressbarController::Refresh(int step) {
    if (slider) slider->SetValue(_progressStep * static_cast<float>(step));
    // Slots behind the step get the completed mark, the step's own slot the
    // current mark. Later slots keep what the screen put there, but lose a
    // mark this bar made for an earlier reading (the bar may first read the
    // step before the level start has set it).
    _marked.resize(stepIcons.size(), false);
    for (std::size_t i = 0; i < stepIcons.size(); ++i) {
        engine::Transform* slot = stepIcons[i].get();
        if (!slot) continue;
        const int index = static_cast<int>(i);
        if (index > step) {
            if (_marked[i]) BaseModule::Extensions::ClearImmediate(*slot);
            _marked[i] = false;
            continue;
        }
        const engine::Ref<engine::GameObject>& mark = index < step ? completedStepPrefab : currentStepPrefab;
        BaseModule::Extensions::ClearImmediate(*slot);
        if (mark) engine().Instantiate(*mark, slot);
        _marked[i] = true;
    }
}

