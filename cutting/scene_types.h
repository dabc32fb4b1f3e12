// Stone cutting's component types for scene files (scene_registry.h), under
// their class names.
#pragma once

#include "platform/scene_registry.h"

// StonesConfigs, ScreenLineRenderer, SharpCollisions, CollisionPlaneCtrl,
// ColliderToMesh, RockPartGravity, ContourPickerWidget.
void RegisterCuttingSceneTypes(engine::SceneRegistry& registry);
