#include "app/data_folder.h"

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "platform/log.h"

namespace app {

engine::Result<std::filesystem::path> ResolveDataFolder(const std::string& requested) {
    std::filesystem::path folder;
    if (!requested.empty()) {
        folder = requested;
    } else {
        char* pref = SDL_GetPrefPath("jewelry-studio", "jewelry");
        if (!pref) return engine::Error{std::string("no user data folder: ") + SDL_GetError()};
        folder = pref;
        SDL_free(pref);
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder))
        return engine::Error{"cannot use data folder " + folder.string() + ": " + (ec ? ec.message() : "not a folder")};
    return std::filesystem::absolute(folder, ec);
}

bool AttachLogSinks(const std::filesystem::path& file) {
    engine::Logger::AddSink([](const engine::LogRecord& r) {
        std::fprintf(stderr, "[%s] %s\n", engine::ToString(r.level), r.message.c_str());
    });
    auto out = std::make_shared<std::ofstream>(file, std::ios::app);
    if (!*out) {
        engine::LogError("Cannot open log file " + file.string());
        return false;
    }
    engine::Logger::AddSink([out](const engine::LogRecord& r) {
        *out << '[' << engine::ToString(r.level) << "] " << r.message << '\n';
        out->flush();
    });
    return true;
}

}  // namespace app
