#include "notifications/session_notifications.h"

#include "analytics/statistic_jewelry.h"
#include "notifications/mobile_notifications_manager.h"

namespace notifications {

void StartSessionNotifications() {
    MobileNotificationsManager& manager = MobileNotificationsManager::Instance();
    manager.Initialize();
    if (const auto& opened = manager.LastNotificationData()) StatisticJewelry::SessionPushEvent(opened->customData);
}

}  // namespace notifications
