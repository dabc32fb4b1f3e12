// UserStones: the contours the player owns, kept in the preferences store as
// a comma list of ids in the order they were unlocked. No state of its own:
// every call reads or writes the store. The elite contour (the catalogue's
// last id) is never counted as locked, so it is never sold or won.
#pragma once

#include <vector>

#include "player/singleton_base.h"

namespace cutting {

class UserStones : public SingletonBase<UserStones> {
public:
    static constexpr const char* UserAvailableStones = "user_stones";
    static constexpr const char* DefaultStones = "0,1,2,3,4";

    // The stored ids in stored order ("0,1,2,3,4" when absent). Pieces that
    // are not ids are skipped with a logged error; the stored text is kept.
    std::vector<int> GetUnlockedContours();
    // Ids of the catalogue but its last, not unlocked, ascending.
    std::vector<int> GetLockedContours();
    // The lowest locked id, or -1 when none is locked.
    int GetNearestLockedContour();
    // Appends `id` to the owned list; an id already owned changes nothing.
    void AddStone(int id);
    // Forgets the owned list: the next read gives the default again.
    void ClearStones();

private:
    friend class SingletonBase<UserStones>;
    UserStones() = default;
};

}  // namespace cutting
