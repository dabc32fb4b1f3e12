// Local notifications for tests: every call is recorded as one short line,
// sent reminders are kept with their fire time (the platform clock's now plus
// the delay), cancels remove them, and the test says which reminder opened
// the game.
//
//   auto service = std::make_unique<engine::RecordingNotifications>();
//   engine::RecordingNotifications& fake = *service;
//   platform.notifications = std::move(service);
//   fake.OpenedFrom({7, "app_zor_notification_channel", "9am_text_4"});
//   ... fake.pending(), fake.calls()  // {"Initialize", "CancelAllNotifications", ...}
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/notifications.h"

namespace engine {

class RecordingNotifications final : public IMobileNotifications {
public:
    struct Sent {
        int id = 0;
        MobileNotificationParams params;
        std::chrono::system_clock::time_point fireUtc;  // the clock's NowUtc at sending plus the delay
    };

    // Every call but Update, in order: "Initialize", "SendNotification <id>",
    // "CancelNotification <id>", "CancelAllNotifications", ...,
    // "GetLastNotificationCustomData".
    const std::vector<std::string>& calls() const { return calls_; }
    int CallCount(const std::string& line) const;
    void ClearCalls() { calls_.clear(); }

    // Sent and not cancelled, in sending order.
    const std::vector<Sent>& pending() const { return pending_; }
    // Every reminder ever sent, cancelled ones too.
    const std::vector<Sent>& sent() const { return sent_; }

    // The reminder the game was opened from (GetLastNotificationCustomData).
    void OpenedFrom(std::optional<MobileNotificationCustomData> data) { launch_ = std::move(data); }

    void Initialize() override;
    int SendNotification(const MobileNotificationParams& params) override;
    void CancelNotification(int id) override;
    void CancelAllNotifications() override;
    void CancelScheduledNotification(int id) override;
    void CancelAllScheduledNotifications() override;
    void CancelDisplayedNotification(int id) override;
    void CancelAllDisplayedNotifications() override;
    std::optional<MobileNotificationCustomData> GetLastNotificationCustomData() override;

private:
    void Record(std::string line) { calls_.push_back(std::move(line)); }
    void Remove(int id);

    std::vector<std::string> calls_;
    std::vector<Sent> pending_, sent_;
    std::optional<MobileNotificationCustomData> launch_;
    int lastId_ = 0;
};

}  // namespace engine
