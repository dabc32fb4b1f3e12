#include "platform/resources.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/log.h"

namespace engine {
namespace {

std::filesystem::path& Folder() {
    static std::filesystem::path folder = Resources::DefaultFolder;
    return folder;
}

// A relative name that stays inside the folder.
bool SafeName(std::string_view name) {
    if (name.empty()) return false;
    std::filesystem::path path{std::string(name)};
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

// The first existing candidate file of `name`, or an empty path.
std::filesystem::path Locate(std::string_view name) {
    const std::filesystem::path base = Folder() / std::filesystem::path(std::string(name));
    for (const char* extension : {".json", ".txt", ""}) {
        std::filesystem::path candidate = base;
        candidate += extension;
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

}  // namespace

void Resources::SetFolder(std::filesystem::path folder) { Folder() = std::move(folder); }

const std::filesystem::path& Resources::folder() { return Folder(); }

bool Resources::Exists(std::string_view name) { return SafeName(name) && !Locate(name).empty(); }

std::optional<std::string> Resources::LoadText(std::string_view name) {
    if (!SafeName(name)) {
        LogError("Resources: \"" + std::string(name) + "\" is not a resource name");
        return std::nullopt;
    }
    const std::filesystem::path file = Locate(name);
    if (file.empty()) {
        LogError("Resources: no resource \"" + std::string(name) + "\" in " + Folder().string());
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        LogError("Resources: cannot read " + file.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        LogError("Resources: cannot read " + file.string());
        return std::nullopt;
    }
    return text.str();
}

}  // namespace engine
