// The crafting flow's component types for scene files (scene_registry.h),
// under their class names.
#pragma once

#include "platform/scene_registry.h"

// GameController, the step and screen controllers, the money bar, the small
// input, camera and animation-event helpers; and the ads' types
// (ads/scene_types.h), which the screens use.
void RegisterFlowSceneTypes(engine::SceneRegistry& registry);
