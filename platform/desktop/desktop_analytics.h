// Installs the desktop's analytics SDKs (AppMetrica, AppsFlyer, Facebook) and
// the Java bridge stand-in into the process registries; all of them append
// their calls to <dataFolder>/analytics.jsonl, in call order.
#pragma once

#include <filesystem>

namespace engine::desktop {

inline constexpr const char* AnalyticsFileName = "analytics.jsonl";

void InstallDesktopAnalytics(const std::filesystem::path& dataFolder);

}  // namespace engine::desktop
