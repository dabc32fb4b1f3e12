// Moving a damaged database out of the way without losing it.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace engine::sqlite {

struct SetAsideResult {
    bool ok = false;
    std::filesystem::path newPath;  // where the database file now is
    std::string error;              // why something could not be moved
    // The main file moved but a -wal or -shm file stayed: a new database must
    // not be created beside it, or SQLite could read the stale log into it.
    bool companionLeft = false;
};

// Renames `file` to "<file>.corrupt-<UTC yyyymmddThhmmssZ>" (with "-2", "-3"...
// appended when that name is taken) and its "-wal" and "-shm" companions to the
// same name plus their suffix, so the set can still be opened by a tool.
// Nothing is ever deleted; when the main file cannot be renamed, nothing moves.
SetAsideResult SetAsideDamaged(const std::filesystem::path& file, std::chrono::system_clock::time_point now);

}  // namespace engine::sqlite
