// Without a session bus the desktop's notification service is skipped with
// one information line, and nothing is started in its place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/log.h"
#include "platform/notifications_desktop/reminder_poster.h"

namespace engine::desktop {
namespace {

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SessionBus, AbsentBusSkipsTheServiceWithOneInformationLine) {
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "notifications_no_bus";
    std::filesystem::create_directories(empty);
    const struct {
        const char* name;
        std::optional<std::string> address;
    } cases[] = {
        {"no address, no bus socket", std::nullopt},
        {"empty address", std::string()},
        {"an address nobody listens on", "unix:path=" + (empty / "missing_socket").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", c.address);
        ScopedEnv runtime("XDG_RUNTIME_DIR", empty.string());
        ScopedEnv display("DISPLAY", std::nullopt);
        Logger::ClearRecords();
        EXPECT_EQ(MakeSessionBusPoster("Jewelry test"), nullptr);
        EXPECT_EQ(Logger::Count(LogLevel::Info, "Desktop notifications: no session bus"), 1);
        EXPECT_EQ(Logger::Count(LogLevel::Warning, "") + Logger::Count(LogLevel::Error, ""), 0);
    }
    std::filesystem::remove_all(empty);
}

}  // namespace
}  // namespace engine::desktop
