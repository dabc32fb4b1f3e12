// Registers the melting screen's component types with a scene registry.
#pragma once

#include "platform/scene_registry.h"

void RegisterMeltingSceneTypes(engine::SceneRegistry& registry);
