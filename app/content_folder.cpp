#include "app/content_folder.h"

#include <SDL.h>

#include <system_error>

namespace app {

std::filesystem::path ExecutableFolder() {
    char* base = SDL_GetBasePath();
    if (base) {
        std::filesystem::path folder(base);
        SDL_free(base);
        return folder;
    }
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path();
}

namespace {

// `name` beside the executable, else in the installed game's share folder.
std::filesystem::path FindBesideExecutable(const std::filesystem::path& executableFolder, const char* name) {
    if (executableFolder.empty()) return {};
    const std::filesystem::path candidates[] = {
        executableFolder / name,
        executableFolder / ".." / "share" / "jewelry" / name,
    };
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code ec;
        if (std::filesystem::is_directory(candidate, ec)) return std::filesystem::weakly_canonical(candidate, ec);
    }
    return {};
}

}  // namespace

std::filesystem::path FindContentData(const std::filesystem::path& executableFolder) {
    return FindBesideExecutable(executableFolder, "data");
}

std::filesystem::path FindNotificationIcons(const std::filesystem::path& executableFolder) {
    return FindBesideExecutable(executableFolder, "notification_icons");
}

}  // namespace app
