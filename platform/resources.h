// Text resources packaged with the application (tables, configurations):
// files under one folder, named by a path without extension, as
// "localization/en" or "Ads/config".
//
// The folder belongs to the installed platform (platform/platform.h), set by
// the runner (tests point it at the source tree); it is not game state, so a
// process reset leaves it alone. By default it is "content/data" relative to
// the working folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace engine {

class Resources {
public:
    static constexpr const char* DefaultFolder = "content/data";

    static void SetFolder(std::filesystem::path folder);
    static const std::filesystem::path& folder();

    // The whole text of resource `name`: the file "<folder>/<name>.json",
    // "<folder>/<name>.txt" or "<folder>/<name>", the first that exists.
    // A name that is empty, absolute or climbs out of the folder (".."), or a
    // resource that is missing or unreadable, logs an error and gives nullopt.
    static std::optional<std::string> LoadText(std::string_view name);
    // The same without logging: the text, or the error LoadText would log.
    static Result<std::string> ReadText(std::string_view name);
    // Whether LoadText would find a file (nothing is logged).
    static bool Exists(std::string_view name);
};

}  // namespace engine
