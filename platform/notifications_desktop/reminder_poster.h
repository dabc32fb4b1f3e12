// What shows a due reminder on the desktop: the notification service of the
// session (freedesktop notifications over D-Bus), or a test's stand-in.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine::desktop {

// One reminder as the notification service gets it. Icons are file paths;
// empty: the service's default icon, no image.
struct DesktopReminder {
    std::string title;
    std::string text;
    std::string iconPath;
    std::string imagePath;
    int importance = 0;  // of its channel; below 4 (high) it is shown with low urgency
};

class ReminderPoster {
public:
    virtual ~ReminderPoster() = default;
    // Shows it; the service's id for Close, or nothing when it could not be shown.
    virtual std::optional<std::uint32_t> Show(const DesktopReminder& reminder) = 0;
    // Takes a shown reminder off the screen (also one shown by an earlier run).
    virtual void Close(std::uint32_t serverId) = 0;
};

// The session's notification service under the application name `appName`.
// Null when there is no session bus (no DBUS_SESSION_BUS_ADDRESS nor a bus
// socket in XDG_RUNTIME_DIR, or the bus does not answer): that is logged as
// one information line and reminders are then kept but not shown.
std::unique_ptr<ReminderPoster> MakeSessionBusPoster(const std::string& appName);

}  // namespace engine::desktop
