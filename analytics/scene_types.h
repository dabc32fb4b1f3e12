// Analytics' component types for scene files (scene_registry.h), under their
// class names.
#pragma once

#include "platform/scene_registry.h"

namespace Statistics {

// Statistic, AppMetricaActivator, TestABGroupController.
void RegisterSceneTypes(engine::SceneRegistry& registry);

}  // namespace Statistics
