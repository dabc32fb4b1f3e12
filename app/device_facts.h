// Device facts on the desktop: a device id generated once per data folder and
// kept there, the system language from the user's locale settings.
#pragma once

#include <filesystem>
#include <string>

#include "platform/device.h"

namespace app {

// Reads `folder`/device_id, or writes a new random one when it is missing or
// malformed; gives that id and the system language, the rest as defaults.
engine::DeviceFacts DesktopDeviceFacts(const std::filesystem::path& folder);
// The same, made the installed platform's facts.
void SetUpDeviceFacts(const std::filesystem::path& folder);

// English name of a language for a locale code such as "ru", "ru_RU.UTF-8" or
// "en-GB"; "Unknown" when the code names no language we know.
std::string LanguageNameForLocale(const std::string& locale);

}  // namespace app
