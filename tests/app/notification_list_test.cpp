#include "app/notification_list.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using engine::desktop::StoredReminder;

TEST(NotificationList, OneLinePerReminderInLocalTime) {
    StoredReminder a;
    a.id = 3;
    a.channel = "app_zor_notification_channel";
    a.title = "Diamonds are shining!";
    a.fireUtcSeconds = 1767261600;  // 2026-01-01 10:00 UTC
    StoredReminder b = a;
    b.id = 12;
    b.fireUtcSeconds += 86400 + 30 * 60;
    b.shown = true;
    EXPECT_EQ(NotificationListText({a, b}, std::chrono::hours(3)),
              "3  app_zor_notification_channel  2026-01-01 13:00  Diamonds are shining!\n"
              "12  app_zor_notification_channel  2026-01-02 13:30  Diamonds are shining!  (shown)\n");
    EXPECT_EQ(NotificationListText({a}, std::chrono::hours(-11)),
              "3  app_zor_notification_channel  2025-12-31 23:00  Diamonds are shining!\n");
    EXPECT_EQ(NotificationListText({}, std::chrono::hours(0)), "no reminders scheduled\n");
}

}  // namespace
}  // namespace app
