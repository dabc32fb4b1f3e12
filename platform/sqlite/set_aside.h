// Moving a damaged database out of the way without losing it. Nothing is ever
// deleted. The main file moves first; its -wal and -shm companions follow
// under the same new name plus their suffix, so the set can still be opened
// by a tool. Failures carry the system's errno as their code.
#pragma once

#include <chrono>
#include <filesystem>

#include "platform/result.h"

namespace engine::sqlite {

// Renames `file` to "<file>.corrupt-<UTC yyyymmddThhmmssZ>" (with "-2", "-3"...
// appended when that name or its companions' is taken) and gives the new name.
// When it fails, nothing has moved.
Result<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                        std::chrono::system_clock::time_point now);

// Renames the "-wal" and "-shm" files beside `file`, where there are any, to
// `movedTo` plus the same suffix. A failure names the companion that stayed: a
// new database must not be created beside it, or SQLite could read the stale
// log into it.
Status MoveCompanions(const std::filesystem::path& file, const std::filesystem::path& movedTo);

}  // namespace engine::sqlite
