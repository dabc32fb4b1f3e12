#include "polishing/tools_picker_widget.h"

void ToolsPickerWidget::Awake() {
    if (!Instance) Instance = this;
}

void ToolsPickerWidget::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void ToolsPickerWidget::Hide() {
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}
