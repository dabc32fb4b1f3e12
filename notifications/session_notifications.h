// The notifications' part of a session start, for the screen the game opens
// on: initialises the notifications manager (clearing earlier reminders) and,
// when the game was opened from a reminder, reports that reminder's custom
// data (StatisticJewelry::SessionPushEvent).
#pragma once

namespace notifications {

void StartSessionNotifications();

}  // namespace notifications
