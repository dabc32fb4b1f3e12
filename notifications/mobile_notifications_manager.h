// The game's one way to local notifications: schedules and cancels reminders
// through the platform's service (engine::MobileNotifications()) and keeps
// the reminder, if any, that opened the game.
//
// Instance() makes the manager on first use and initialises it: the
// platform's service is initialised, the opening reminder read, and then
// every earlier reminder, scheduled or shown, cancelled, so a run starts from
// a clean slate and LastNotificationData still names the reminder that
// opened it. Later Initialize() calls do nothing. A process reset drops the
// manager, as a new process would start without one.
#pragma once

#include <functional>
#include <optional>

#include "platform/notifications.h"
#include "player/singleton_base.h"

class MobileNotificationsManager : public SingletonBase<MobileNotificationsManager> {
    friend class SingletonBase<MobileNotificationsManager>;

public:
    ~MobileNotificationsManager();

    // The manager, made and initialised on first use.
    static MobileNotificationsManager& Instance();

    // Called for a reminder that arrives while the game runs; set by the game.
    std::function<void(const engine::MobileNotificationCustomData&)> onNotificationReceived;

    // The reminder that launched the game; fixed at initialisation.
    const std::optional<engine::MobileNotificationCustomData>& LastNotificationData() const {
        return lastNotificationData_;
    }

    void Initialize();

    int SendNotification(const engine::MobileNotificationParams& params);
    void CancelNotification(int id);
    void CancelAllNotifications();
    void CancelScheduledNotification(int id);
    void CancelAllScheduledNotifications();
    void CancelDisplayedNotification(int id);
    void CancelAllDisplayedNotifications();

private:
    MobileNotificationsManager() = default;
    engine::IMobileNotifications& Service();
    void OnNotificationReceived(const engine::MobileNotificationCustomData& data);

    engine::IMobileNotifications* _notification = nullptr;  // the platform's, from Initialize on
    int subscription_ = 0;
    bool _initialized = false;
    std::optional<engine::MobileNotificationCustomData> lastNotificationData_;
};
