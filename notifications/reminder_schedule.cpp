#include "notifications/reminder_schedule.h"

namespace notifications {
namespace {

using namespace std::chrono;

int HourOf(LocalTime time) {
    const auto sinceMidnight = time - floor<days>(time);
    return static_cast<int>(duration_cast<hours>(sinceMidnight).count());
}

}  // namespace

bool IsNotNightTime(LocalTime time) {
    const int hour = HourOf(time);
    return hour >= kDayStartHour && hour < kNightStartHour;
}

int GetAdditionalHours(LocalTime now, LocalTime checkTime) {
    return static_cast<int>(ceil<hours>(checkTime - now).count());
}

std::vector<PlannedReminder> PlanReminders(LocalTime now) {
    std::vector<PlannedReminder> plan;
    int position = 0;
    for (int delay : kEarlyDelayHours) {
        ++position;
        // The night test looks at the moment the reminder itself fires.
        if (IsNotNightTime(now + hours(delay)))
            plan.push_back({PlannedReminder::Kind::Early, delay, position, delay, "after_" + std::to_string(delay) + "h"});
    }
    // The daily part starts on the day after today, whatever the hour now.
    const sys_days today = floor<days>(now);
    for (int day = 1; day <= kDays; ++day) {
        for (const DailySlot& slot : kDailySlots) {
            const LocalTime slotTime = today + days(day) + hours(slot.hour);
            plan.push_back({PlannedReminder::Kind::Daily, GetAdditionalHours(now, slotTime), day, slot.hour, slot.label});
        }
    }
    return plan;
}

}  // namespace notifications
