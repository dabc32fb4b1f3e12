#include "flow/progressbar_controller.h"

#include "flow/game_controller.h"
#include "ui/extensions.h"

const int ProgressbarController::resetHook = engine::ProcessState::OnReset([] { Instance = {}; });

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
    // current mark; later slots keep what they show.
    for (int i = 0; i < static_cast<int>(stepIcons.size()) && i <= step; ++i) {
        engine::Transform* slot = stepIcons[static_cast<std::size_t>(i)].get();
        if (!slot) continue;
        const engine::Ref<engine::GameObject>& mark = i < step ? completedStepPrefab : currentStepPrefab;
        BaseModule::Extensions::ClearImmediate(*slot);
        if (mark) engine().Instantiate(*mark, slot);
    }
}

void ProgressbarController::RemapReferences(const engine::CloneMap& map) {
    map.Remap(slider);
    map.Remap(stepIcons);
    map.Remap(currentStepPrefab);
    map.Remap(completedStepPrefab);
}
