// The desktop's reminders as kept in the data folder: one JSON file holding
// the registered channels, every reminder not yet cancelled and the next id.
//
// The table is small (a run schedules a couple of dozen reminders) and is
// read and rewritten whole, so a JSON file is enough and stays readable by
// hand; each save writes a temporary file beside it and renames it over the
// old one, so a crash leaves either the old or the new table, never half of one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/notifications.h"

namespace engine::desktop {

struct StoredReminder {
    int id = 0;
    std::string channel;
    std::string title;
    std::string text;
    std::int64_t fireUtcSeconds = 0;  // Unix time of the fire time
    std::string customData;
    std::string smallIcon;  // icon resource names as sent
    std::string largeIcon;
    bool shown = false;                     // posted to the desktop (displayed)
    std::optional<std::uint32_t> serverId;  // the notification service's id of the shown one

    bool operator==(const StoredReminder&) const = default;
};

struct ReminderTable {
    int nextId = 1;
    std::vector<NotificationChannel> channels;
    std::vector<StoredReminder> reminders;

    StoredReminder* Find(int id);
    const StoredReminder* Find(int id) const;
};

// The table in `file`; an absent file is an empty table. A file that cannot
// be read or parsed is logged as an error and read as empty; a reminder of
// it with missing or wrong fields is logged and left out.
ReminderTable LoadReminderTable(const std::filesystem::path& file);
// Writes the whole table atomically; false (and a logged error) when the
// folder cannot be written.
bool SaveReminderTable(const std::filesystem::path& file, const ReminderTable& table);

}  // namespace engine::desktop
