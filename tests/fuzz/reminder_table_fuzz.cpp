// The desktop's reminder table file: read as a table (bad parts logged and
// left out), then listed as `jewelry --notifications` prints it.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/notification_list.h"
#include "platform/notifications_desktop/reminder_table.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

std::filesystem::path TableFile() {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("fuzz_reminders_" + std::to_string(getpid()) + ".json");
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::TextOf(data, size);
    const std::filesystem::path file = TableFile();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    const engine::desktop::ReminderTable table = engine::desktop::LoadReminderTable(file);
    std::filesystem::remove(file);
    for (auto offset : {std::chrono::hours(0), std::chrono::hours(14), std::chrono::hours(-12)})
        (void)app::NotificationListText(table.reminders, offset);
    return 0;
}
