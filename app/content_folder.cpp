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

std::filesystem::path FindContentData(const std::filesystem::path& executableFolder) {
    if (executableFolder.empty()) return {};
    const std::filesystem::path candidates[] = {
        executableFolder / "data",
        executableFolder / ".." / "share" / "jewelry" / "data",
    };
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code ec;
        if (std::filesystem::is_directory(candidate, ec)) return std::filesystem::weakly_canonical(candidate, ec);
    }
    return {};
}

}  // namespace app
