// The desktop's local notifications: reminders kept in a table in the data
// folder (reminder_table.h), shown through the session's notification
// service when they come due while the game runs, and "opened from a
// reminder" given by the runner (jewelry --from-notification ID).
//
//   DesktopNotificationsOptions o;
//   o.tableFile = dataDir / "notifications.json";
//   o.iconFolder = exeFolder / "notification_icons";
//   o.poster = MakeSessionBusPoster("Jewelry");
//   platform.notifications = std::make_unique<DesktopNotifications>(std::move(o));
//
// Cancelling removes reminders from the table: a scheduled one before it is
// shown; a shown one is also taken off the screen. Ids are the table's,
// never given twice.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/notifications.h"
#include "platform/notifications_desktop/reminder_poster.h"
#include "platform/notifications_desktop/reminder_table.h"

namespace engine::desktop {

struct DesktopNotificationsOptions {
    std::filesystem::path tableFile;             // the reminder table
    std::filesystem::path iconFolder;            // icon resource NAME is NAME.png there
    std::optional<int> launchedFrom;             // the reminder the game was opened from
    std::unique_ptr<ReminderPoster> poster;      // null: due reminders are not shown
};

inline constexpr const char* kNotificationsTableFile = "notifications.json";

class DesktopNotifications final : public IMobileNotifications {
public:
    // The channel every reminder without a channel is posted on.
    static constexpr const char* DefaultChannelId = "app_zor_notification_channel";
    static constexpr const char* DefaultChannelName = "App Zor Notification Channel";
    static constexpr const char* DefaultChannelDescription = "Generic notifications";
    static constexpr int DefaultChannelImportance = 4;  // high

    // Reads the table, and the reminder the game was opened from (a logged
    // error when the table has no such reminder).
    explicit DesktopNotifications(DesktopNotificationsOptions options);

    // Every reminder of the table, scheduled and shown, by fire time.
    std::vector<StoredReminder> Reminders() const;

    void Initialize() override;
    int SendNotification(const MobileNotificationParams& params) override;
    void CancelNotification(int id) override;
    void CancelAllNotifications() override;
    void CancelScheduledNotification(int id) override;
    void CancelAllScheduledNotifications() override;
    void CancelDisplayedNotification(int id) override;
    void CancelAllDisplayedNotifications() override;
    std::optional<MobileNotificationCustomData> GetLastNotificationCustomData() override { return launchData_; }
    // Once a second of wall time: shows every scheduled reminder whose fire
    // time has come and raises onNotificationReceived for it.
    void Update() override;

private:
    enum class Which { Scheduled, Shown, Both };
    void Cancel(std::optional<int> id, Which which);
    std::string IconPath(const std::string& name) const;
    void Save() const;

    DesktopNotificationsOptions options_;
    ReminderTable table_;
    std::optional<MobileNotificationCustomData> launchData_;
    std::optional<std::int64_t> lastCheckUtc_;
};

}  // namespace engine::desktop
