// Local notifications as the game sees them: reminders scheduled with a
// delay from now, cancelled by the id they were given, and the reminder (if
// any) that opened the game.
//
// The installed platform's service (platform/platform.h) is reached with
// engine::MobileNotifications(). Without one, a service that keeps nothing is
// used: every reminder is dropped, ids are 0 and the game was never opened
// from a reminder.
//
//   engine::MobileNotificationParams p;
//   p.title = "Diamonds are shining!";
//   p.message = "Come back!";
//   p.scheduleSettings.hours = 3;
//   int id = engine::MobileNotifications().SendNotification(p);
//   engine::MobileNotifications().CancelNotification(id);
//
// Main thread only; events are raised on the main thread during the engine's
// frame (Update, called by the engine once per frame).
#pragma once

#include <optional>
#include <string>

#include "platform/event.h"

namespace engine {

struct MobileNotificationParams {
    // Delay from now of the fire time.
    struct NotificationScheduleSettings {
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
    };

    std::optional<std::string> channelId;  // absent: the default channel
    std::string title;
    std::string message;
    NotificationScheduleSettings scheduleSettings;
    std::string customData;  // comes back when the player opens the game from it
    std::string smallIcon;   // icon resource name; empty: the platform's default
    std::string largeIcon;   // icon resource name; empty: none
    std::string threadId;    // grouping id (not used by every platform)
    std::string id;          // the caller's id text (not used by every platform)
    std::string subtitle;    // (not used by every platform)
};

// What comes back from a reminder: the platform's id, its channel and the
// custom data it was sent with.
struct MobileNotificationCustomData {
    int id = 0;
    std::string channel;
    std::string customData;

    bool operator==(const MobileNotificationCustomData&) const = default;
};

// A notification channel as it is registered with the platform.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 0;  // 4: high
};

class IMobileNotifications {
public:
    virtual ~IMobileNotifications() = default;

    // Raised for a reminder that arrives while the game runs.
    Event<const MobileNotificationCustomData&> onNotificationReceived;

    // Registers the default channel and starts listening; called once by the
    // notifications manager before anything else.
    virtual void Initialize() = 0;
    // Schedules a reminder; returns its id (never 0 on a platform that keeps
    // reminders).
    virtual int SendNotification(const MobileNotificationParams& params) = 0;
    // Scheduled and displayed; unknown ids do nothing.
    virtual void CancelNotification(int id) = 0;
    virtual void CancelAllNotifications() = 0;
    // Only reminders not yet shown.
    virtual void CancelScheduledNotification(int id) = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    // Only reminders already shown (taken off the screen).
    virtual void CancelDisplayedNotification(int id) = 0;
    virtual void CancelAllDisplayedNotifications() = 0;
    // The platform's callback for a reminder that arrived while the game
    // runs: raises onNotificationReceived.
    virtual void OnNotificationReceived(const MobileNotificationCustomData& data) {
        onNotificationReceived.Invoke(data);
    }
    // The reminder that launched the game, if any.
    virtual std::optional<MobileNotificationCustomData> GetLastNotificationCustomData() = 0;

    // Shows reminders that became due. Called by the engine once per frame.
    virtual void Update() {}
};

// The installed platform's service; without one, a service that keeps
// nothing, made on first use.
IMobileNotifications& MobileNotifications();

}  // namespace engine
