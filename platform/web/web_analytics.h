// The browser build's analytics SDKs and Java bridge stand-in: the desktop's
// JSON-lines writers (platform/desktop/sdk_call_json.h), appending to
// <dataFolder>/analytics.jsonl and also printing each line to the browser's
// console as "analytics <line>".
#pragma once

#include <filesystem>

#include "platform/platform.h"

namespace engine::web {

void AddWebAnalytics(Platform& platform, const std::filesystem::path& dataFolder);

}  // namespace engine::web
