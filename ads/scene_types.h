// The ads' component types for scene files (scene_registry.h), under their
// class names.
#pragma once

#include "platform/scene_registry.h"

namespace AdsModule {

// AdsManager, AdPlacementHolder, the ad buttons and triggers, and the small
// ad helpers.
void RegisterSceneTypes(engine::SceneRegistry& registry);

}  // namespace AdsModule
