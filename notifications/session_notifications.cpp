/*
 * Reports the reminder that opened the game, if there was one, to the log and to analytics.
 */
#include "notifications/session_notifications.h"

#include "analytics/statistic_jewelry.h"
#include "notifications/mobile_notifications_manager.h"
#include "platform/log.h"

namespace notifications {

void StartSessionNotifications() {
    MobileNotificationsManager& manager = MobileNotificationsManager::Instance();
    manager.Initialize();
    // Still filled after the clean-up, because the manager copied it beforehand.
    const auto& opened = manager.LastNotificationData();
    if (!opened) return;
    engine::Log("Notifications: opened from reminder " + std::to_string(opened->id) + " (" + opened->customData + ")");
    StatisticJewelry::SessionPushEvent(opened->customData);
}

}  // namespace notifications
