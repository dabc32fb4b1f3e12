// The -wal and -shm files beside a database, when an earlier run left them in
// a state that keeps a writable database from being written: a read-only run
// creates them with the database's (read-only) permissions, and they stay so
// after the database and its folder are writable again.
#pragma once

#include <filesystem>
#include <string>

#include "platform/result.h"

namespace engine::sqlite {

// When the database and its folder are writable but a companion is not: gives
// the companion its owner's write permission back, or removes a -shm that no
// process has open (it is only an index SQLite rebuilds from the -wal). A -wal
// holds committed writes and is never removed. The error names the companion
// that is still not writable.
Status FreeStaleCompanions(const std::filesystem::path& file);

// Why `file` (or what SQLite needs beside it) cannot be written, naming the
// first of the folder, the file, its -wal and its -shm that this process may
// not write; empty when all of them look writable.
std::string NotWritableCause(const std::filesystem::path& file);

}  // namespace engine::sqlite
