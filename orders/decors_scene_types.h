// The decorations catalogue's component type for scene files
// (scene_registry.h), under its class name.
#pragma once

#include "platform/scene_registry.h"

// DecorsConfigs.
void RegisterDecorsSceneTypes(engine::SceneRegistry& registry);
