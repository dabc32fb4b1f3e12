// The reminders' plan at chosen moments: the night test of the early
// reminders, the delays of the daily slots and the first day of the daily part.
#include "notifications/reminder_schedule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace notifications {
namespace {

using namespace std::chrono;

// A fixed day, so the expected values don't depend on when the tests run.
const sys_days kToday = sys_days{year{2026} / March / 10};

LocalTime At(sys_days day, int h, int m = 0, int s = 0) { return day + hours(h) + minutes(m) + seconds(s); }

TEST(ReminderSchedule, NightIsOutsideEightToTwentyTwo) {
    const struct {
        int h, m;
        bool day;
    } cases[] = {{0, 0, false}, {7, 59, false}, {8, 0, true}, {12, 30, true}, {21, 59, true}, {22, 0, false}, {23, 59, false}};
    // Both edges are tried from either side: 8:00 already counts as day, 22:00 no longer does.
    for (const auto& c : cases)
        EXPECT_EQ(IsNotNightTime(At(kToday, c.h, c.m)), c.day) << c.h << ":" << c.m;
}

TEST(ReminderSchedule, AdditionalHoursRoundUp) {
    const struct {
        LocalTime now, slot;
        int hours;
    } cases[] = {
        {At(kToday, 10, 37), At(kToday + days(1), 9), 23},  // 22 h 23 min
        {At(kToday, 10, 0), At(kToday + days(1), 9), 23},   // exactly 23 h
        {At(kToday, 8, 59, 59), At(kToday, 9), 1},          // one second
        {At(kToday, 23, 30), At(kToday + days(1), 9), 10},  // across midnight
    };
    // Rounding up keeps a reminder from firing before its slot: from 10:37, 23 h leads to 9:37,
    // while 22 h would lead to 8:37. An exact number of hours is not raised.
    for (const auto& c : cases) EXPECT_EQ(GetAdditionalHours(c.now, c.slot), c.hours);
}

struct PlanCase {
    const char* name;
    int hour, minute;
    std::vector<std::string> early;  // labels of the early reminders posted
    int firstDailyDelay;             // hours to tomorrow's 9:00 reminder
};

TEST(ReminderSchedule, PlanAtChosenMoments) {
    // Early labels are those whose now + 3, 6 or 9 h is not at night. The last column is the time
    // to tomorrow's 9:00, rounded up: from 21:30 it is 11.5 h, so 12. At 5:00 it is 28 h, not the
    // 4 h to today's 9:00.
    const PlanCase cases[] = {
        {"morning: all three early", 10, 0, {"after_3h", "after_6h", "after_9h"}, 23},
        {"afternoon: the 9 h one would fire at 23:30", 14, 30, {"after_3h", "after_6h"}, 19},
        {"late evening: all three would fire at night", 21, 30, {}, 12},
        {"before midnight: only the 9 h one fires after 08:00", 23, 30, {"after_9h"}, 10},
        {"early morning: today's 9:00 is not a daily slot", 5, 0, {"after_3h", "after_6h", "after_9h"}, 28},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LocalTime now = At(kToday, c.hour, c.minute);
        const std::vector<PlannedReminder> plan = PlanReminders(now);
        std::vector<std::string> early;
        std::vector<PlannedReminder> daily;
        for (const PlannedReminder& r : plan) {
            if (r.kind == PlannedReminder::Kind::Early) {
                // Fails as soon as an early reminder turns up after a daily one.
                ASSERT_TRUE(daily.empty()) << "the early reminders come first";
                early.push_back(r.label);
                EXPECT_TRUE(IsNotNightTime(now + hours(r.delayHours))) << r.label << " fires at night";
            } else {
                daily.push_back(r);
            }
        }
        EXPECT_EQ(early, c.early);
        // Seven days of three slots. Fatal, because front() below needs a non-empty list.
        ASSERT_EQ(daily.size(), 21u);
        EXPECT_EQ(daily.front().delayHours, c.firstDailyDelay);
        // Days 1..7 after today, slots in order; each fires within the hour after its slot.
        for (std::size_t i = 0; i < daily.size(); ++i) {
            const PlannedReminder& r = daily[i];
            // Slots repeat every three entries while the day goes up by one: i = 5 is day 2, the
            // third slot.
            const DailySlot& slot = kDailySlots[i % 3];
            EXPECT_EQ(r.position, static_cast<int>(i / 3) + 1);
            EXPECT_EQ(r.label, slot.label);
            const LocalTime slotTime = At(kToday + days(r.position), slot.hour);
            const LocalTime fire = now + hours(r.delayHours);
            // Delays are whole hours, so just one value can satisfy both this bound and the next:
            // from 21:30, 12 h gives 9:30, 11 h is too early and 13 h too late. The two checks
            // thus pin the delay exactly.
            EXPECT_GE(fire, slotTime) << r.label << " of day " << r.position;
            EXPECT_LT(fire, slotTime + hours(1)) << r.label << " of day " << r.position;
        }
    }
}

}  // namespace
}  // namespace notifications
