/*
 * Keeps the owned contour ids as text and derives the locked ones by subtracting them from the
 * catalogue's ids. Reads go through GetUnlockedContours, which AddStone also uses before it writes
 * the whole list back.
 */
#include "cutting/user_stones.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "cutting/dbg.h"
#include "cutting/stones_configs.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "player/list_encoding.h"
#include "player/storage.h"

namespace cutting {

std::vector<int> UserStones::GetUnlockedContours() {
    const std::string text = Storage::GetString(UserAvailableStones, DefaultStones);
    if (auto ids = ListEncoding::ParseCommaList(text)) return *ids;
    // A damaged list keeps the contours that can still be read.
    std::vector<int> ids;
    std::string_view rest = text;
    for (;;) {
        const std::size_t cut = rest.find(',');
        // Without a further comma, cut is npos and substr takes all that remains, so the last
        // piece is read before the loop ends.
        if (auto id = ListEncoding::ParseInt(rest.substr(0, cut))) ids.push_back(*id);
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    engine::LogError("UserStones: \"" + std::string(UserAvailableStones) + "\" holds unreadable ids: \"" + text + "\"");
    return ids;
}

std::vector<int> UserStones::GetLockedContours() {
    std::vector<int> all = StonesConfigs::GetAllIds();
    if (!all.empty()) all.pop_back();  // the elite contour
    const std::vector<int> unlocked = GetUnlockedContours();
    std::vector<int> locked;
    // With ten catalogue ids and the default list, 9 is dropped above and 5, 6, 7, 8 remain,
    // making 5 the nearest locked.
    for (int id : all)
        if (std::find(unlocked.begin(), unlocked.end(), id) == unlocked.end()) locked.push_back(id);
    std::sort(locked.begin(), locked.end());
    return locked;
}

int UserStones::GetNearestLockedContour() {
    const std::vector<int> locked = GetLockedContours();
    return locked.empty() ? -1 : locked.front();
}

void UserStones::AddStone(int id) {
    std::vector<int> unlocked = GetUnlockedContours();
    if (std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end()) {
        Dbg::Log("UserStones - AddStone failed: id already contains in prefs!");
        return;
    }
    unlocked.push_back(id);
    // Rewrites the full list, so after a damaged read the unreadable pieces disappear from the
    // store here.
    Storage::SetString(UserAvailableStones, ListEncoding::JoinCommaList(unlocked));
}

void UserStones::ClearStones() {
    engine::Prefs().DeleteKey(UserAvailableStones);
    engine::Prefs().Save();
}

}  // namespace cutting
