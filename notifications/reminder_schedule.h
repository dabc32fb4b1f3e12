// When the re-engagement reminders fire: up to three early ones within the
// next hours and three a day for a week, as plain values so the scheduler
// and its test controller share one plan.
//
// Times are local wall-clock readings on the system clock's scale (as
// engine::Clock::NowLocal gives them).
#pragma once

#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace notifications {

using LocalTime = std::chrono::system_clock::time_point;

inline constexpr std::array<int, 3> kEarlyDelayHours = {3, 6, 9};
struct DailySlot {
    int hour;
    const char* label;
};
inline constexpr std::array<DailySlot, 3> kDailySlots = {{{9, "9am"}, {14, "2pm"}, {19, "7pm"}}};
inline constexpr int kDays = 7;
// Reminders fire only from 08:00 to 21:59 local time (the early ones).
inline constexpr int kDayStartHour = 8;
inline constexpr int kNightStartHour = 22;

// One reminder of the plan.
struct PlannedReminder {
    enum class Kind { Early, Daily };
    Kind kind;
    int delayHours;  // from now, whole hours
    int position;    // early: 1..3 in order; daily: the day 1..7
    int slotHour;    // early: the delay (3, 6, 9); daily: 9, 14 or 19
    std::string label;  // early: "after_3h"; daily: "9am", "2pm", "7pm"

    bool operator==(const PlannedReminder&) const = default;
};

// True when the hour of `time` is at least 8 and below 22.
bool IsNotNightTime(LocalTime time);
// Whole hours from `now` to `checkTime`, rounded up: 22 h 23 min gives 23.
int GetAdditionalHours(LocalTime now, LocalTime checkTime);

// The plan at `now`, in posting order: each early reminder whose own fire
// time (now + 3, 6, 9 h) is not at night, then for each of the seven days
// after today the slots 9:00, 14:00 and 19:00 (never tested for night).
std::vector<PlannedReminder> PlanReminders(LocalTime now);

}  // namespace notifications
