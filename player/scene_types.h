// Registers the component types of the player's popups with a scene
// registry, under their class names.
#pragma once

#include "platform/scene_registry.h"

void RegisterPlayerSceneTypes(engine::SceneRegistry& registry);
