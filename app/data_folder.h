// Where the game keeps its state: the folder given on the command line, or
// the platform's user data folder.
#pragma once

#include <filesystem>
#include <string>

namespace app {

// Creates the folder when needed. Returns an empty path (and sets `error`)
// when it cannot be used.
std::filesystem::path ResolveDataFolder(const std::string& requested, std::string& error);

// Sends the engine log to stderr and appends it to `file`; returns false when
// the file cannot be opened (the log still goes to stderr).
bool AttachLogSinks(const std::filesystem::path& file);

}  // namespace app
