/*
 * Sends the shared reminder plan with fixed texts, logging each entry as it goes. Awake fetches
 * the manager that Start and Schedule then use through a plain pointer, so Awake must run before
 * either of them.
 */
#include "notifications/scheduler_test_controller.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "notifications/mobile_notifications_manager.h"
#include "notifications/reminder_schedule.h"
#include "platform/clock.h"
#include "platform/log.h"

namespace {

// The local date and time as "2026-01-01 10:37:00".
std::string LocalDateTimeText() {
    using namespace std::chrono;
    // Cut to whole seconds so that the difference from midnight below fits hh_mm_ss<seconds>
    // exactly.
    const auto now = floor<seconds>(engine::Clock::NowLocal());
    // Midnight of the same day: it yields the calendar date, and subtracting it from the time
    // leaves the time of day.
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss<seconds> time{now - day};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld:%02ld", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                  static_cast<long>(time.seconds().count()));
    return text;
}

}  // namespace

void SchedulerTestController::Awake() { manager_ = &MobileNotificationsManager::Instance(); }

void SchedulerTestController::Start() {
    // Does nothing further here, as Instance() in Awake has already initialised the manager.
    manager_->Initialize();
    for (const notifications::PlannedReminder& r : notifications::PlanReminders(engine::Clock::NowLocal())) {
        // Positions count skipped delays too. At 02:00 the 3 h reminder would fire at 05:00 and is
        // left out, so the first label is "first_day_2", for 08:00.
        if (r.kind == notifications::PlannedReminder::Kind::Early)
            Schedule(r.delayHours, "first_day_" + std::to_string(r.position));
        else
            Schedule(r.delayHours, "calendar_day" + std::to_string(r.position) + "_hours" + std::to_string(r.slotHour));
    }
}

void SchedulerTestController::Schedule(int delayHours, const std::string& label) {
    // The desktop is the editor here: the log says what was scheduled.
    engine::Log("-----------------------------------------------");
    engine::Log("New notification scheduled with " + std::to_string(delayHours) + " hours delay");
    engine::Log("Custom data: push_" + label);
    engine::Log("-----------------------------------------------");
    engine::MobileNotificationParams p;
    p.title = "title";
    p.message = "message";
    p.scheduleSettings = {delayHours, 0, 0};
    p.customData = "push_" + label;
    p.id = LocalDateTimeText();
    p.subtitle = "subtitle";
    manager_->SendNotification(p);
}
