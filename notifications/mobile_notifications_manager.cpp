/*
 * Initialize connects to the platform's service once, saves the reminder that opened the game and
 * clears the old ones; after that, calls are passed straight to the service. Incoming reminders
 * travel the other way, from the service's event to the callback set by the game.
 */
#include "notifications/mobile_notifications_manager.h"

#include "platform/platform.h"

// The subscribed handler captures this, so it has to be removed before the manager goes away.
MobileNotificationsManager::~MobileNotificationsManager() {
    // Only while that service is still the platform's (a test may have
    // installed another platform since).
    if (_notification && engine::Platform::Current().notifications.get() == _notification)
        _notification->onNotificationReceived.Unsubscribe(subscription_);
}

MobileNotificationsManager& MobileNotificationsManager::Instance() {
    // The base class is named explicitly; a plain Instance() would call this function again
    // without end.
    MobileNotificationsManager& manager = SingletonBase::Instance();
    manager.Initialize();
    return manager;
}

void MobileNotificationsManager::Initialize() {
    if (_initialized) return;
    // Set before the work starts, so a nested call during initialisation returns at once.
    _initialized = true;
    _notification = &engine::MobileNotifications();
    // Subscribed before the service is initialised, so a reminder it delivers during that step is
    // not missed.
    subscription_ = _notification->onNotificationReceived.Subscribe(
        [this](const engine::MobileNotificationCustomData& data) { OnNotificationReceived(data); });
    _notification->Initialize();
    // Read before the clean-up below, which removes that reminder too.
    lastNotificationData_ = _notification->GetLastNotificationCustomData();
    _notification->CancelAllScheduledNotifications();
    _notification->CancelAllDisplayedNotifications();
}

// Falls back to the current platform's service while Initialize has not yet stored one.
engine::IMobileNotifications& MobileNotificationsManager::Service() {
    return _notification ? *_notification : engine::MobileNotifications();
}

int MobileNotificationsManager::SendNotification(const engine::MobileNotificationParams& params) {
    return Service().SendNotification(params);
}
void MobileNotificationsManager::CancelNotification(int id) { Service().CancelNotification(id); }
void MobileNotificationsManager::CancelAllNotifications() { Service().CancelAllNotifications(); }
void MobileNotificationsManager::CancelScheduledNotification(int id) { Service().CancelScheduledNotification(id); }
void MobileNotificationsManager::CancelAllScheduledNotifications() { Service().CancelAllScheduledNotifications(); }
void MobileNotificationsManager::CancelDisplayedNotification(int id) { Service().CancelDisplayedNotification(id); }
void MobileNotificationsManager::CancelAllDisplayedNotifications() { Service().CancelAllDisplayedNotifications(); }

void MobileNotificationsManager::OnNotificationReceived(const engine::MobileNotificationCustomData& data) {
    // Tested at each arrival, so the game may set its callback late; until then reminders are
    // dropped here.
    if (onNotificationReceived) onNotificationReceived(data);
}
