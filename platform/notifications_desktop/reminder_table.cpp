#include "platform/notifications_desktop/reminder_table.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/log.h"

namespace engine::desktop {
namespace {

using nlohmann::json;

constexpr int kFormatVersion = 1;

json ToJson(const StoredReminder& r) {
    json j = {{"id", r.id},           {"channel", r.channel},         {"title", r.title},
              {"text", r.text},       {"fireUtc", r.fireUtcSeconds},  {"customData", r.customData},
              {"smallIcon", r.smallIcon}, {"largeIcon", r.largeIcon}, {"shown", r.shown}};
    if (r.serverId) j["serverId"] = *r.serverId;
    return j;
}

// Throws json::exception on a missing field or one of the wrong type.
StoredReminder ReminderFrom(const json& j) {
    StoredReminder r;
    r.id = j.at("id").get<int>();
    r.channel = j.at("channel").get<std::string>();
    r.title = j.at("title").get<std::string>();
    r.text = j.at("text").get<std::string>();
    r.fireUtcSeconds = j.at("fireUtc").get<std::int64_t>();
    r.customData = j.value("customData", std::string());
    r.smallIcon = j.value("smallIcon", std::string());
    r.largeIcon = j.value("largeIcon", std::string());
    r.shown = j.value("shown", false);
    if (j.contains("serverId")) r.serverId = j.at("serverId").get<std::uint32_t>();
    if (r.id <= 0) throw std::invalid_argument("id must be above 0");
    return r;
}

}  // namespace

StoredReminder* ReminderTable::Find(int id) {
    auto it = std::find_if(reminders.begin(), reminders.end(), [id](const StoredReminder& r) { return r.id == id; });
    return it == reminders.end() ? nullptr : &*it;
}

const StoredReminder* ReminderTable::Find(int id) const { return const_cast<ReminderTable*>(this)->Find(id); }

ReminderTable LoadReminderTable(const std::filesystem::path& file) {
    ReminderTable table;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return table;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    json doc = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (!in || !doc.is_object()) {
        LogError("Notifications: cannot read " + file.string() + "; starting with no reminders");
        return table;
    }
    if (doc.value("version", 0) != kFormatVersion) {
        LogError("Notifications: " + file.string() + " is not a reminder table of version " +
                 std::to_string(kFormatVersion) + "; starting with no reminders");
        return table;
    }
    for (const json& c : doc.value("channels", json::array())) {
        try {
            table.channels.push_back({c.at("id").get<std::string>(), c.at("name").get<std::string>(),
                                      c.value("description", std::string()), c.value("importance", 0)});
        } catch (const std::exception& e) {
            LogError(std::string("Notifications: a channel of the table is not valid (") + e.what() + "); left out");
        }
    }
    int highestId = 0;
    for (const json& j : doc.value("reminders", json::array())) {
        try {
            StoredReminder r = ReminderFrom(j);
            if (table.Find(r.id)) throw std::invalid_argument("id " + std::to_string(r.id) + " twice");
            highestId = std::max(highestId, r.id);
            table.reminders.push_back(std::move(r));
        } catch (const std::exception& e) {
            LogError(std::string("Notifications: a reminder of the table is not valid (") + e.what() + "); left out");
        }
    }
    // Ids are never given twice, even when the stored counter is damaged.
    int stored = doc.value("nextId", 1);
    table.nextId = std::max(stored > 0 ? stored : 1, highestId + 1);
    return table;
}

bool SaveReminderTable(const std::filesystem::path& file, const ReminderTable& table) {
    json doc = {{"version", kFormatVersion}, {"nextId", table.nextId}, {"channels", json::array()},
                {"reminders", json::array()}};
    for (const NotificationChannel& c : table.channels)
        doc["channels"].push_back(
            {{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
    for (const StoredReminder& r : table.reminders) doc["reminders"].push_back(ToJson(r));

    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << doc.dump(2) << '\n';
        out.flush();
        if (!out) {
            LogError("Notifications: cannot write " + temporary.string() + "; the reminders are not kept");
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        LogError("Notifications: cannot replace " + file.string() + " (" + ec.message() + ")");
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine::desktop
