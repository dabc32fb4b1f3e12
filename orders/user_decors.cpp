/*
 * Stores owned and refused decoration ids as two comma lists and derives the locked ones by
 * comparing them with the catalogue. Nothing is cached: each query parses the stored text again,
 * and each change rewrites a whole list. GetLockedDecors holds the selection rule, and the two
 * nearest-decoration queries just pick a position from its result.
 */
#include "orders/user_decors.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "orders/decors_configs.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "player/list_encoding.h"
#include "player/storage.h"

namespace {

bool Contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// The id list stored at `key`; pieces that are not ids are logged and left out.
std::vector<int> ReadIds(const char* key) {
    const std::string text = Storage::GetString(key, "");
    std::vector<int> ids;
    // An absent or empty list ends here, before the loop would treat the empty text as one piece
    // to parse.
    if (text.empty()) return ids;
    bool damaged = false;
    std::string_view rest = text;
    while (true) {
        const std::size_t comma = rest.find(',');
        // Without a comma, substr takes the whole remainder, so the last piece is parsed too.
        // "3,x,7" yields 3 and 7 and sets the damaged flag.
        if (auto id = ListEncoding::ParseInt(rest.substr(0, comma))) ids.push_back(*id);
        else damaged = true;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (damaged)
        engine::LogError("UserDecors: \"" + std::string(key) + "\" holds \"" + text +
                         "\"; the pieces that are not ids are ignored");
    return ids;
}

void WriteIds(const char* key, const std::vector<int>& ids) { Storage::SetString(key, ListEncoding::JoinCommaList(ids)); }

}  // namespace

std::vector<int> UserDecors::GetUnlockedDecors() const { return ReadIds(UserDecorsKey); }

std::vector<int> UserDecors::GetReservedDecors() const { return ReadIds(ReservedDecorsKey); }

void UserDecors::AddUnlockedDecor(int id) {
    std::vector<int> owned = GetUnlockedDecors();
    if (Contains(owned, id)) return;
    owned.push_back(id);
    std::vector<int> reserved = GetReservedDecors();
    if (std::erase(reserved, id) > 0) WriteIds(ReservedDecorsKey, reserved);
    WriteIds(UserDecorsKey, owned);
    // Raised after both lists are written, so a handler that queries them sees the new state.
    OnDecorUnlocked->Invoke(id);
}

void UserDecors::AddReservedDecor(int id) {
    std::vector<int> reserved = GetReservedDecors();
    if (Contains(reserved, id)) return;
    reserved.push_back(id);
    WriteIds(ReservedDecorsKey, reserved);
}

std::vector<int> UserDecors::GetLockedDecors() const {
    const std::vector<int> owned = GetUnlockedDecors();
    const std::vector<int> reserved = GetReservedDecors();
    std::vector<int> locked, free;
    for (int id : DecorsConfigs::GetAllIds()) {
        // With catalogue 1, 2, 3, 4, owned 1 and reserved 2, locked becomes 2, 3, 4 and free
        // becomes 3, 4.
        if (Contains(owned, id)) continue;
        locked.push_back(id);
        if (!Contains(reserved, id)) free.push_back(id);
    }
    if (!free.empty()) return free;
    // Every decoration left had been turned down: forget the refusals.
    if (engine::Prefs().HasKey(ReservedDecorsKey)) {
        // A const query that changes the store: it also drops the key when every decoration is
        // owned.
        engine::Prefs().DeleteKey(ReservedDecorsKey);
        engine::Prefs().Save();
    }
    return locked;
}

int UserDecors::GetNearestLockedDecor() const {
    const std::vector<int> locked = GetLockedDecors();
    return locked.empty() ? -1 : locked.front();
}

int UserDecors::GetNearestLockedDecorExceptProgress() const {
    const std::vector<int> locked = GetLockedDecors();
    // With a single locked decoration left, that one is the progress target, so the answer is -1.
    return locked.size() < 2 ? -1 : locked[1];
}
