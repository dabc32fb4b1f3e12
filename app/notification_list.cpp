/*
 * Builds the reminder listing as one string, one row per reminder in the order of the input
 * vector, which is not sorted here. The caller's offset is added to the UTC fire time before it is
 * split into date and clock parts.
 */
#include "app/notification_list.h"

#include <cstdio>

namespace app {
namespace {

std::string LocalTimeText(std::int64_t utcSeconds, std::chrono::seconds offset) {
    using namespace std::chrono;
    const sys_seconds local{seconds(utcSeconds) + offset};
    // floor rounds towards minus infinity, so the time of day is not negative even before 1970: -1
    // s falls on the previous day at 23:59.
    const auto day = floor<days>(local);
    const year_month_day date{day};
    const hh_mm_ss<seconds> time{local - day};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()));
    return text;
}

}  // namespace

std::string NotificationListText(const std::vector<engine::desktop::StoredReminder>& reminders,
                                 std::chrono::seconds localOffset) {
    if (reminders.empty()) return "no reminders scheduled\n";
    std::string out;
    for (const engine::desktop::StoredReminder& r : reminders) {
        out += std::to_string(r.id) + "  " + r.channel + "  " + LocalTimeText(r.fireUtcSeconds, localOffset) + "  " +
               r.title + (r.shown ? "  (shown)" : "") + "\n";
    }
    return out;
}

}  // namespace app
