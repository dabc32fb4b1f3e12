// Polishing's component types for scene files (scene_registry.h), under
// their class names.
#pragma once

#include "platform/scene_registry.h"

// PolishMachine, PolishMachineLogic, EraserCutter, ToolsPickerWidget.
void RegisterPolishingSceneTypes(engine::SceneRegistry& registry);
