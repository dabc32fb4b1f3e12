// ToolsPickerWidget: the row of polishing-tool buttons shown at the start of
// the polish step. This is the part the polishing machine relies on: the
// picker in use, and hiding it once polishing really begins. The buttons
// themselves (choice, rewarded tools, multipliers) join this class with the
// tools picker screen.
//
// Lifetimes: screen (Instance turns empty when the picker is destroyed).
#pragma once

#include "platform/engine.h"

class ToolsPickerWidget : public engine::ComponentOf<ToolsPickerWidget> {
public:
    static inline engine::ProcessLocal<engine::Ref<ToolsPickerWidget>> Instance;

    template <class V>
    void Fields(V&) {}

    // Deactivates the picker's object if it is active.
    void Hide();

    void Awake() override;
    void OnDestroy() override;
};
