#include "platform/fakes/recording_notifications.h"

#include <algorithm>

#include "platform/clock.h"

namespace engine {

int RecordingNotifications::CallCount(const std::string& line) const {
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), line));
}

void RecordingNotifications::Initialize() { Record("Initialize"); }

int RecordingNotifications::SendNotification(const MobileNotificationParams& params) {
    const auto& d = params.scheduleSettings;
    Sent s{++lastId_, params,
           Clock::NowUtc() + std::chrono::hours(d.hours) + std::chrono::minutes(d.minutes) +
               std::chrono::seconds(d.seconds)};
    pending_.push_back(s);
    sent_.push_back(std::move(s));
    Record("SendNotification " + std::to_string(lastId_));
    return lastId_;
}

void RecordingNotifications::Remove(int id) {
    std::erase_if(pending_, [id](const Sent& s) { return s.id == id; });
}

// Nothing is ever shown by the fake, so "scheduled" is everything pending.
void RecordingNotifications::CancelNotification(int id) {
    Record("CancelNotification " + std::to_string(id));
    Remove(id);
}
void RecordingNotifications::CancelAllNotifications() {
    Record("CancelAllNotifications");
    pending_.clear();
}
void RecordingNotifications::CancelScheduledNotification(int id) {
    Record("CancelScheduledNotification " + std::to_string(id));
    Remove(id);
}
void RecordingNotifications::CancelAllScheduledNotifications() {
    Record("CancelAllScheduledNotifications");
    pending_.clear();
}
void RecordingNotifications::CancelDisplayedNotification(int id) {
    Record("CancelDisplayedNotification " + std::to_string(id));
}
void RecordingNotifications::CancelAllDisplayedNotifications() { Record("CancelAllDisplayedNotifications"); }

std::optional<MobileNotificationCustomData> RecordingNotifications::GetLastNotificationCustomData() {
    Record("GetLastNotificationCustomData");
    return launch_;
}

}  // namespace engine
