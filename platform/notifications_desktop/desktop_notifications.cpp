/*
 * Keeps reminders in a table that is written back to its file after changes, so they outlast the
 * run. SendNotification adds a reminder with an absolute fire time, and Update, called every
 * frame, marks due ones as shown, hands them to the poster and then raises the event. The shown
 * flag divides the table in two, and all six public cancel methods go through one Cancel that
 * selects by id and by that flag.
 */
#include "platform/notifications_desktop/desktop_notifications.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "platform/clock.h"
#include "platform/log.h"

namespace engine::desktop {
namespace {

// Whole seconds since the epoch, the same scale as fireUtcSeconds, so the two can be compared
// directly.
std::int64_t NowUtcSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(Clock::NowUtc().time_since_epoch()).count();
}

}  // namespace

// The table is loaded through options_, since the parameter has already been moved from. This
// relies on options_ being declared before table_ in the class.
DesktopNotifications::DesktopNotifications(DesktopNotificationsOptions options)
    : options_(std::move(options)), table_(LoadReminderTable(options_.tableFile)) {
    if (!options_.launchedFrom) return;
    // The data is copied, so it stays available after the reminder itself is cancelled.
    if (const StoredReminder* r = table_.Find(*options_.launchedFrom))
        launchData_ = MobileNotificationCustomData{r->id, r->channel, r->customData};
    else
        LogError("Notifications: opened from reminder " + std::to_string(*options_.launchedFrom) +
                 ", which is not in " + options_.tableFile.string() + "; starting as from the launcher");
}

std::vector<StoredReminder> DesktopNotifications::Reminders() const {
    std::vector<StoredReminder> out = table_.reminders;
    // Reminders with the same fire time keep their table order.
    std::stable_sort(out.begin(), out.end(),
                     [](const StoredReminder& a, const StoredReminder& b) { return a.fireUtcSeconds < b.fireUtcSeconds; });
    return out;
}

// The channel is replaced if its id is already in the loaded table, so repeated runs add no
// duplicates and changed texts or importance take effect.
void DesktopNotifications::Initialize() {
    const NotificationChannel channel{DefaultChannelId, DefaultChannelName, DefaultChannelDescription,
                                      DefaultChannelImportance};
    auto same = [&](const NotificationChannel& c) { return c.id == channel.id; };
    auto it = std::find_if(table_.channels.begin(), table_.channels.end(), same);
    if (it == table_.channels.end()) table_.channels.push_back(channel);
    else *it = channel;
    Save();
}

int DesktopNotifications::SendNotification(const MobileNotificationParams& p) {
    const auto& delay = p.scheduleSettings;
    StoredReminder r;
    // The advanced nextId is part of the table and is saved with it, so the next run goes on
    // counting from there.
    r.id = table_.nextId++;
    r.channel = p.channelId.value_or(DefaultChannelId);
    r.title = p.title;
    r.text = p.message;
    // 1 hour, 30 minutes and 5 seconds add 5405 seconds. Widening to 64 bits before multiplying
    // keeps a large hour count from overflowing int.
    r.fireUtcSeconds = NowUtcSeconds() + std::int64_t{delay.hours} * 3600 + std::int64_t{delay.minutes} * 60 +
                       std::int64_t{delay.seconds};
    r.customData = p.customData;
    r.smallIcon = p.smallIcon;
    r.largeIcon = p.largeIcon;
    table_.reminders.push_back(std::move(r));
    Save();
    return table_.reminders.back().id;
}

void DesktopNotifications::CancelNotification(int id) { Cancel(id, Which::Both); }
void DesktopNotifications::CancelAllNotifications() { Cancel(std::nullopt, Which::Both); }
void DesktopNotifications::CancelScheduledNotification(int id) { Cancel(id, Which::Scheduled); }
void DesktopNotifications::CancelAllScheduledNotifications() { Cancel(std::nullopt, Which::Scheduled); }
void DesktopNotifications::CancelDisplayedNotification(int id) { Cancel(id, Which::Shown); }
void DesktopNotifications::CancelAllDisplayedNotifications() { Cancel(std::nullopt, Which::Shown); }

// No id means every reminder. For Scheduled the comparison with Shown is false, so it matches
// reminders whose shown flag is false; for Shown it matches those whose flag is true.
void DesktopNotifications::Cancel(std::optional<int> id, Which which) {
    auto matches = [&](const StoredReminder& r) {
        if (id && r.id != *id) return false;
        return which == Which::Both || (which == Which::Shown) == r.shown;
    };
    const auto before = table_.reminders.size();
    // Closing comes before erasing because serverId, needed to take the notification off the
    // screen, is lost with the entry.
    for (const StoredReminder& r : table_.reminders)
        if (matches(r) && r.serverId && options_.poster) options_.poster->Close(*r.serverId);
    std::erase_if(table_.reminders, matches);
    if (table_.reminders.size() != before) Save();
}

void DesktopNotifications::Update() {
    const std::int64_t now = NowUtcSeconds();
    // The first call has no earlier check and goes straight on.
    if (lastCheckUtc_ && now - *lastCheckUtc_ < 1) return;
    lastCheckUtc_ = now;
    // Copies are collected because a handler that sends or cancels changes table_.reminders, which
    // must not happen while the loop walks it.
    std::vector<MobileNotificationCustomData> arrived;
    for (StoredReminder& r : table_.reminders) {
        // Also picks up reminders that came due while the game was not running.
        if (r.shown || r.fireUtcSeconds > now) continue;
        // Set even without a poster, so each reminder is raised once and from then on counts as
        // displayed when cancelling.
        r.shown = true;
        if (options_.poster) {
            // Stays 0 when the reminder names a channel that is not in the table.
            int importance = 0;
            for (const NotificationChannel& c : table_.channels)
                if (c.id == r.channel) importance = c.importance;
            r.serverId = options_.poster->Show({r.title, r.text, IconPath(r.smallIcon), IconPath(r.largeIcon), importance});
        }
        arrived.push_back({r.id, r.channel, r.customData});
    }
    if (arrived.empty()) return;
    Save();
    // After the table is saved: a handler may cancel or send reminders.
    for (const MobileNotificationCustomData& data : arrived) OnNotificationReceived(data);
}

// An empty result means no icon. A missing file is only logged, so the reminder still appears.
std::string DesktopNotifications::IconPath(const std::string& name) const {
    if (name.empty() || options_.iconFolder.empty()) return {};
    std::filesystem::path file = options_.iconFolder / (name + ".png");
    // With the error code, a file system failure counts as a missing icon instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file.string();
    LogWarning("Notifications: no icon " + file.string() + "; shown without it");
    return {};
}

// Without a table file the reminders live only in memory.
void DesktopNotifications::Save() const {
    if (!options_.tableFile.empty()) SaveReminderTable(options_.tableFile, table_);
}

}  // namespace engine::desktop
