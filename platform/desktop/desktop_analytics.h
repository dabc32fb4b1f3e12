// The desktop's analytics SDKs (AppMetrica, AppsFlyer, Facebook) and the Java
// bridge stand-in; all of them append their calls to
// <dataFolder>/analytics.jsonl, in call order.
#pragma once

#include <filesystem>

#include "platform/platform.h"

namespace engine::desktop {

inline constexpr const char* AnalyticsFileName = "analytics.jsonl";

// Puts them into `platform` (its analytics sinks and Java bridge).
void AddDesktopAnalytics(Platform& platform, const std::filesystem::path& dataFolder);
// The same on the installed platform.
inline void InstallDesktopAnalytics(const std::filesystem::path& dataFolder) {
    AddDesktopAnalytics(Platform::Current(), dataFolder);
}

}  // namespace engine::desktop
