// The notifications' component types for scene files (scene_registry.h),
// under their class names.
#pragma once

#include "platform/scene_registry.h"

namespace notifications {

// NotificationsScheduler, SchedulerTestController.
void RegisterSceneTypes(engine::SceneRegistry& registry);

}  // namespace notifications
