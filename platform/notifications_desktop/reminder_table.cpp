/*
 * Converts the reminder table between its JSON file and the in-memory ReminderTable. Loading
 * parses the text without exceptions, checks the format version, then reads channels and reminders
 * entry by entry through Field, which throws on a bad value; the loop around it catches that, logs
 * it and goes on, so one bad entry does not cost the others. The next id is settled last, because
 * it depends on the ids that were kept. Saving builds the same layout in memory and replaces the
 * file by a rename, so a key added to ToJson needs its counterpart in ReminderFrom.
 */
#include "platform/notifications_desktop/reminder_table.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>

#include "platform/log.h"

namespace engine::desktop {
namespace {

using nlohmann::json;

// Loading accepts this number alone, so raising it makes tables already on disk load as empty
// unless a conversion is added.
constexpr int kFormatVersion = 1;
// Ids grow by one per scheduled reminder; a stored id or counter beyond this
// is damage, and the bound leaves the counter room to grow without overflow.
constexpr int kMaxId = std::numeric_limits<int>::max() / 2;
// Fire times are kept as dates a clock can show: 1970 to the end of 9999.
constexpr std::int64_t kLastFireUtc = 253402300799;

// A whole JSON number that fits T; nullopt for any other value (a string, a
// fraction, a number out of T's range), which get<T>() would throw on or
// silently cut.
template <class T>
std::optional<T> WholeNumber(const json& value) {
    // The unsigned test has to come first: is_number_integer() is also true for unsigned values,
    // and reading one above the int64 range as signed would change it. For T = int, 3000000000
    // arrives here, fails in_range and gives nullopt; 7.0 is stored as a floating-point number and
    // reaches neither branch.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (std::in_range<T>(n)) return static_cast<T>(n);
    } else if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (std::in_range<T>(n)) return static_cast<T>(n);
    }
    return std::nullopt;
}

// The field as a T; throws std::invalid_argument naming the field when it is
// missing (and has no default) or holds something else.
template <class T>
T Field(const json& j, const char* key, std::optional<T> fallback = std::nullopt) {
    const auto it = j.find(key);
    if (it == j.end()) {
        // The default stands in for an absent key only. A key that is present with null or a wrong
        // type still throws below.
        if (fallback) return *fallback;
        throw std::invalid_argument(std::string("no \"") + key + "\"");
    }
    std::optional<T> value;
    if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) value = it->template get<std::string>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) value = it->template get<bool>();
    } else {
        value = WholeNumber<T>(*it);
    }
    // A type mismatch left value empty. An id written as the string "7" gives the message: "id"
    // holds "7".
    if (!value) throw std::invalid_argument(std::string("\"") + key + "\" holds " + it->dump());
    return *value;
}

// The array under `key`; an absent key is an empty one, so is another type
// (logged).
const json& ArrayOf(const json& doc, const char* key, const std::filesystem::path& file) {
    // Static because the function returns a reference, which must stay valid after the call. The
    // other return points into doc, so doc has to outlive the loop over it.
    static const json empty = json::array();
    const auto it = doc.find(key);
    if (it == doc.end()) return empty;
    if (it->is_array()) return *it;
    LogError("Notifications: \"" + std::string(key) + "\" of " + file.string() + " is not a list; none are kept");
    return empty;
}

json ToJson(const StoredReminder& r) {
    json j = {{"id", r.id},           {"channel", r.channel},         {"title", r.title},
              {"text", r.text},       {"fireUtc", r.fireUtcSeconds},  {"customData", r.customData},
              {"smallIcon", r.smallIcon}, {"largeIcon", r.largeIcon}, {"shown", r.shown}};
    // The key is written only when there is an id, and ReminderFrom tests for the key, so a
    // reminder without a service id comes back without one.
    if (r.serverId) j["serverId"] = *r.serverId;
    return j;
}

// Throws json::exception on a missing field or one of the wrong type.
StoredReminder ReminderFrom(const json& j) {
    if (!j.is_object()) throw std::invalid_argument("not an object");
    StoredReminder r;
    // The fields read without a default are required; lacking one of them rejects the whole
    // reminder.
    r.id = Field<int>(j, "id");
    r.channel = Field<std::string>(j, "channel");
    r.title = Field<std::string>(j, "title");
    r.text = Field<std::string>(j, "text");
    r.fireUtcSeconds = Field<std::int64_t>(j, "fireUtc");
    r.customData = Field<std::string>(j, "customData", "");
    r.smallIcon = Field<std::string>(j, "smallIcon", "");
    r.largeIcon = Field<std::string>(j, "largeIcon", "");
    r.shown = Field<bool>(j, "shown", false);
    if (j.contains("serverId")) r.serverId = Field<std::uint32_t>(j, "serverId");
    // Zero is refused too, so the default id of a StoredReminder never passes as a loaded one.
    if (r.id <= 0 || r.id > kMaxId) throw std::invalid_argument("id must be 1 to " + std::to_string(kMaxId));
    if (r.fireUtcSeconds < 0 || r.fireUtcSeconds > kLastFireUtc)
        throw std::invalid_argument("fire time " + std::to_string(r.fireUtcSeconds) + " is not in 1970 to 9999");
    return r;
}

}  // namespace

// Linear search. The pointer refers into the reminders vector, so adding or removing reminders can
// invalidate it.
StoredReminder* ReminderTable::Find(int id) {
    auto it = std::find_if(reminders.begin(), reminders.end(), [id](const StoredReminder& r) { return r.id == id; });
    return it == reminders.end() ? nullptr : &*it;
}

// The cast is sound because the other overload changes nothing, and the result becomes const again
// on return.
const StoredReminder* ReminderTable::Find(int id) const { return const_cast<ReminderTable*>(this)->Find(id); }

ReminderTable LoadReminderTable(const std::filesystem::path& file) {
    ReminderTable table;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return table;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions off, malformed or empty text yields a discarded value, which is_object()
    // below reports as false.
    json doc = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (!in || !doc.is_object()) {
        LogError("Notifications: cannot read " + file.string() + "; starting with no reminders");
        return table;
    }
    const auto version = doc.find("version");
    // An empty optional compares unequal to the constant, so a version of the wrong type is
    // refused here as well.
    if (version == doc.end() || WholeNumber<int>(*version) != kFormatVersion) {
        LogError("Notifications: " + file.string() + " is not a reminder table of version " +
                 std::to_string(kFormatVersion) + "; starting with no reminders");
        return table;
    }
    for (const json& c : ArrayOf(doc, "channels", file)) {
        try {
            if (!c.is_object()) throw std::invalid_argument("not an object");
            // The fields are read before push_back runs, so a throw leaves no half-filled channel
            // behind.
            table.channels.push_back({Field<std::string>(c, "id"), Field<std::string>(c, "name"),
                                      Field<std::string>(c, "description", ""), Field<int>(c, "importance", 0)});
        } catch (const std::exception& e) {
            LogError(std::string("Notifications: a channel of the table is not valid (") + e.what() + "); left out");
        }
    }
    int highestId = 0;
    for (const json& j : ArrayOf(doc, "reminders", file)) {
        try {
            StoredReminder r = ReminderFrom(j);
            // The first reminder with an id wins; later ones are logged and dropped.
            if (table.Find(r.id)) throw std::invalid_argument("id " + std::to_string(r.id) + " twice");
            highestId = std::max(highestId, r.id);
            table.reminders.push_back(std::move(r));
        } catch (const std::exception& e) {
            LogError(std::string("Notifications: a reminder of the table is not valid (") + e.what() + "); left out");
        }
    }
    // Ids are never given twice, even when the stored counter is damaged.
    const auto nextId = doc.find("nextId");
    // A missing counter counts as 1, which passes the range check without an error being logged.
    const std::optional<int> stored = nextId != doc.end() ? WholeNumber<int>(*nextId) : 1;
    if (!stored || *stored < 1 || *stored > kMaxId + 1)
        LogError("Notifications: the next reminder id of " + file.string() + " is not 1 to " +
                 std::to_string(kMaxId + 1) + "; it follows the highest kept id");
    // The larger of the usable counter and the highest kept id plus one. With kept ids 2 and 9, a
    // stored 5 gives 10, a stored 12 stays 12, and an unusable value counts as 1 and gives 10. The
    // highest kept id is at most kMaxId, so the sum cannot overflow.
    table.nextId = std::max(stored && *stored >= 1 && *stored <= kMaxId + 1 ? *stored : 1, highestId + 1);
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
    // Appends to the full file name, so table.json becomes table.json.tmp in the same folder,
    // where a rename can replace the old file directly.
    temporary += ".tmp";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << doc.dump(2) << '\n';
        // Output is buffered, so without the flush a failed write, such as on a full disk, could
        // go unnoticed by the check that follows.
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
        // Reuses ec, so this has to follow the log line that reads its message. The previous table
        // is still in place.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine::desktop
