// Where the game keeps its state: the folder given on the command line, or
// the platform's user data folder.
#pragma once

#include <filesystem>
#include <string>

#include "platform/result.h"

namespace app {

// Creates the folder when needed. Gives its absolute path, or why it cannot
// be used.
engine::Result<std::filesystem::path> ResolveDataFolder(const std::string& requested);

// Sends the engine log to stderr and appends it to `file`; returns false when
// the file cannot be opened (the log still goes to stderr).
bool AttachLogSinks(const std::filesystem::path& file);

}  // namespace app
