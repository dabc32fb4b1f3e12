// Registers the component types of orders, unlocks and rewards with a scene
// registry, under their class names.
#pragma once

#include "platform/scene_registry.h"

void RegisterOrdersSceneTypes(engine::SceneRegistry& registry);
