#include "platform/resources.h"

#include <fstream>
#include <system_error>

#include "platform/log.h"
#include "platform/platform.h"

namespace engine {
namespace {

std::filesystem::path& Folder() { return Platform::Current().resourcesFolder; }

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

Result<std::string> Resources::ReadText(std::string_view name) {
    if (!SafeName(name)) return Error{"Resources: \"" + std::string(name) + "\" is not a resource name"};
    const std::filesystem::path file = Locate(name);
    if (file.empty()) return Error{"Resources: no resource \"" + std::string(name) + "\" in " + Folder().string()};
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{"Resources: cannot read " + file.string()};
    // Straight into the string (a scene file is read on every load of its
    // screen); the size is a hint only, the file is read to its end.
    std::string text;
    std::error_code ec;
    if (const auto size = std::filesystem::file_size(file, ec); !ec) text.reserve(static_cast<std::size_t>(size));
    char chunk[16 * 1024];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return Error{"Resources: cannot read " + file.string()};
    return text;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    Result<std::string> text = ReadText(name);
    if (!text) {
        LogError(text.error().message);
        return std::nullopt;
    }
    return std::move(*text);
}

}  // namespace engine
