// The text of `jewelry --notifications`: one line per kept reminder, by fire
// time: "<id>  <channel>  <local fire time>  <title>", with "(shown)" after
// one already shown.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/notifications_desktop/reminder_table.h"

namespace app {

// `localOffset` turns the stored UTC fire times into local ones.
std::string NotificationListText(const std::vector<engine::desktop::StoredReminder>& reminders,
                                 std::chrono::seconds localOffset);

}  // namespace app
