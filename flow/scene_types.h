// The crafting flow's component types for scene files (scene_registry.h),
// under their class names.
#pragma once

#include "platform/scene_registry.h"

// GameController, the step and screen controllers, the money bar, the ads
// seam, the small input, camera and animation-event helpers.
void RegisterFlowSceneTypes(engine::SceneRegistry& registry);
