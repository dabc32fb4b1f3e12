// UserDecors: which decorations the player owns and which ones the player
// turned down ("reserved"), kept as comma lists in the preferences store.
// The decoration progress heads for the nearest locked decoration; chests
// give the one after it, so a chest never gives away what the bar is about
// to unlock. A decoration once owned stays owned.
//
// Lifetimes:
//   saved     "user_decors" (owned ids, in unlock order), "reserved_decors"
//   process   OnDecorUnlocked (a process reset drops its handlers)
#pragma once

#include <vector>

#include "platform/event.h"
#include "platform/process_state.h"
#include "player/singleton_base.h"

class UserDecors : public SingletonBase<UserDecors> {
public:
    static constexpr const char* UserDecorsKey = "user_decors";
    static constexpr const char* ReservedDecorsKey = "reserved_decors";

    // Raised with the id after a decoration is unlocked.
    static inline engine::ProcessLocal<engine::Event<int>> OnDecorUnlocked;

    std::vector<int> GetUnlockedDecors() const;
    std::vector<int> GetReservedDecors() const;
    // Owns `id` (appended, taken off the reserved list, stored, announced);
    // an owned id changes nothing.
    void AddUnlockedDecor(int id);
    // Turns `id` down: appended to the reserved list unless it is there.
    void AddReservedDecor(int id);

    // The catalogue's ids not owned, in catalogue order, without the
    // reserved ones. When only reserved ones are left, the refusals are
    // forgotten (the reserved key is deleted) and every not owned id counts.
    std::vector<int> GetLockedDecors() const;
    // The first locked decoration (the progress target), or -1.
    int GetNearestLockedDecor() const;
    // The second locked decoration (a chest prize), or -1.
    int GetNearestLockedDecorExceptProgress() const;

private:
    friend class SingletonBase<UserDecors>;
    UserDecors() = default;
};
