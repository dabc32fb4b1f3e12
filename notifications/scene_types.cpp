/*
 * Ties the real scheduler and its test counterpart to their scene names, once per registry however
 * often it is called.
 */
#include "notifications/scene_types.h"

#include "notifications/notifications_scheduler.h"
#include "notifications/scheduler_test_controller.h"

namespace notifications {

void RegisterSceneTypes(engine::SceneRegistry& r) {
    if (!r.FirstTime("notifications")) return;
    r.AddComponentType<NotificationsScheduler>("NotificationsScheduler");
    r.AddComponentType<SchedulerTestController>("SchedulerTestController");
}

}  // namespace notifications
