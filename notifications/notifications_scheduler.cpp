/*
 * Turns the reminder plan into notifications, drawing a text and an icon for each entry. The two
 * rotations live in the component and carry on from one call to the next, sharing one random
 * generator.
 */
#include "notifications/notifications_scheduler.h"

#include <chrono>
#include <cstdint>
#include <numeric>

#include "notifications/mobile_notifications_manager.h"
#include "notifications/reminder_schedule.h"
#include "platform/clock.h"
#include "ui/extensions.h"

void NotificationsScheduler::Start() {
    // Has to come first: initialising cancels scheduled reminders and would wipe out the new set.
    MobileNotificationsManager::Instance().Initialize();
    RunScheduler();
}

void NotificationsScheduler::RunScheduler() {
    // At 10:37 the early reminders fall at 13:37, 16:37 and 19:37, all by day, so 3 + 21 = 24 are
    // sent. At 20:00 all three fall at night and 21 remain.
    for (const notifications::PlannedReminder& r : notifications::PlanReminders(engine::Clock::NowLocal()))
        ScheduleNotification(r.delayHours, r.label);
}

engine::Random& NotificationsScheduler::random() {
    if (!random_) {
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(engine::Clock::NowUtc().time_since_epoch()).count();
        random_.emplace(static_cast<std::uint32_t>(seconds));
    }
    return *random_;
}

// The base list keeps 0..count-1, while the rotation is a shuffled copy used up from the front.
// With count 5 and a shuffle of 3,0,4,1,2 the draws come in that order and the sixth call shuffles
// again, so the last draw of one round can equal the first of the next. The count must be above
// zero, or front() would read an empty list.
int NotificationsScheduler::NextInRotation(std::vector<int>& base, std::vector<int>& rotation, int count,
                                           engine::Random& random) {
    if (base.empty()) {
        base.resize(static_cast<std::size_t>(count));
        std::iota(base.begin(), base.end(), 0);
    }
    if (rotation.empty()) {
        rotation = base;
        BaseModule::Extensions::Shuffle(rotation, random);
    }
    const int next = rotation.front();
    rotation.erase(rotation.begin());
    return next;
}

int NotificationsScheduler::GetNotificationText() {
    return NextInRotation(_baseTextsIdsList, _currentTextIdsRotation, static_cast<int>(NotificationTexts.size()),
                          random());
}

int NotificationsScheduler::GetLargeIcon() {
    return NextInRotation(_baseIconsIdsList, _currentIconsIdsRotation, static_cast<int>(NotificationIcons.size()),
                          random());
}

std::string NotificationsScheduler::GetRandomId() {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(engine::Clock::NowUtc().time_since_epoch()).count();
    return std::to_string(seconds) + std::to_string(random().Range(0, 1000));
}

void NotificationsScheduler::ScheduleNotification(int additionalHours, const std::string& customDataPostfix) {
    const int textIndex = GetNotificationText();
    const int iconIndex = GetLargeIcon();
    engine::MobileNotificationParams p;
    p.title = NotificationTitle;
    p.message = NotificationTexts[static_cast<std::size_t>(textIndex)];
    p.scheduleSettings = {additionalHours, 0, 0};
    // The text number counts from 1: index 3 with "2pm" gives "2pm_text_4".
    p.customData = customDataPostfix + "_text_" + std::to_string(textIndex + 1);
    p.largeIcon = NotificationIcons[static_cast<std::size_t>(iconIndex)];
    p.id = GetRandomId();
    p.subtitle = "";
    MobileNotificationsManager::Instance().SendNotification(p);
}
