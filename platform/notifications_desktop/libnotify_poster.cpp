// The session bus's notification service through libnotify.
#include <gio/gio.h>
#include <libnotify/notify.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/log.h"
#include "platform/notifications_desktop/reminder_poster.h"

namespace engine::desktop {
namespace {

constexpr int kHighImportance = 4;

// Where a session bus would be, without starting one: GLib would otherwise
// try to launch a bus for an X display, which a game must not do.
bool SessionBusAdvertised() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    std::error_code ec;
    return std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", ec);
}

bool SessionBusAnswers() {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (error) g_error_free(error);
    if (!bus) return false;
    g_object_unref(bus);
    return true;
}

class LibnotifyPoster final : public ReminderPoster {
public:
    explicit LibnotifyPoster(bool ownsInit) : ownsInit_(ownsInit) {}
    ~LibnotifyPoster() override {
        if (ownsInit_) notify_uninit();
    }

    std::optional<std::uint32_t> Show(const DesktopReminder& reminder) override {
        NotifyNotification* n = notify_notification_new(reminder.title.c_str(), reminder.text.c_str(),
                                                        reminder.iconPath.empty() ? nullptr : reminder.iconPath.c_str());
        if (!reminder.imagePath.empty())
            notify_notification_set_hint(n, "image-path", g_variant_new_string(reminder.imagePath.c_str()));
        // High importance pops up like any normal notification; critical ones
        // would stay on the screen until dismissed.
        notify_notification_set_urgency(n, reminder.importance >= kHighImportance ? NOTIFY_URGENCY_NORMAL
                                                                                   : NOTIFY_URGENCY_LOW);
        GError* error = nullptr;
        std::optional<std::uint32_t> id;
        if (notify_notification_show(n, &error)) {
            gint serverId = 0;
            g_object_get(n, "id", &serverId, nullptr);
            id = static_cast<std::uint32_t>(serverId);
        } else {
            Warn("cannot show a reminder", error);
        }
        if (error) g_error_free(error);
        g_object_unref(n);
        return id;
    }

    void Close(std::uint32_t serverId) override {
        // A notification object given the service's id closes that one.
        NotifyNotification* n = notify_notification_new("", nullptr, nullptr);
        g_object_set(n, "id", static_cast<gint>(serverId), nullptr);
        GError* error = nullptr;
        if (!notify_notification_close(n, &error)) Warn("cannot close a shown reminder", error);
        if (error) g_error_free(error);
        g_object_unref(n);
    }

private:
    // Once per run: a service that fails once usually fails every time.
    void Warn(const char* what, GError* error) {
        if (warned_) return;
        warned_ = true;
        LogWarning(std::string("Desktop notifications: ") + what + " (" + (error ? error->message : "no reason given") +
                   ")");
    }

    bool ownsInit_;
    bool warned_ = false;
};

}  // namespace

std::unique_ptr<ReminderPoster> MakeSessionBusPoster(const std::string& appName) {
    if (!SessionBusAdvertised() || !SessionBusAnswers()) {
        Log("Desktop notifications: no session bus; reminders are kept but not shown");
        return nullptr;
    }
    const bool ownsInit = !notify_is_initted();
    if (ownsInit && !notify_init(appName.c_str())) {
        Log("Desktop notifications: the notification service cannot be reached; reminders are kept but not shown");
        return nullptr;
    }
    return std::make_unique<LibnotifyPoster>(ownsInit);
}

}  // namespace engine::desktop
