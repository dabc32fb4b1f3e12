// Where the game's content data (tables, texts, screens) is, found as an
// installed game finds it: relative to the executable, never through a path
// of the source tree.
#pragma once

#include <filesystem>

namespace app {

// The folder of the running executable; empty when the system cannot tell.
std::filesystem::path ExecutableFolder();

// The content data next to a binary in the build tree (<bin>/data) or of an
// installed game (<bin>/../share/jewelry/data); empty when neither exists.
std::filesystem::path FindContentData(const std::filesystem::path& executableFolder);

// The reminders' icons drawn at build time, in the same two places
// (<bin>/notification_icons, <bin>/../share/jewelry/notification_icons).
std::filesystem::path FindNotificationIcons(const std::filesystem::path& executableFolder);

}  // namespace app
