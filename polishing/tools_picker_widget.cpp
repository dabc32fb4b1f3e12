#include "polishing/tools_picker_widget.h"

namespace {

const int resetHook = engine::ProcessState::OnReset([] { ToolsPickerWidget::Instance = {}; });

}  // namespace

void ToolsPickerWidget::Awake() {
    (void)resetHook;
    if (!Instance) Instance = this;
}

void ToolsPickerWidget::OnDestroy() {
    if (Instance.get() == this) Instance = {};
}

void ToolsPickerWidget::Hide() {
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}
