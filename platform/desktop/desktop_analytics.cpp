#include "platform/desktop/desktop_analytics.h"

#include <memory>

#include "platform/analytics_sdk.h"
#include "platform/desktop/jsonl_file.h"
#include "platform/desktop/sdk_call_json.h"
#include "platform/java_bridge.h"

namespace engine::desktop {

void AddDesktopAnalytics(Platform& platform, const std::filesystem::path& dataFolder) {
    // One file shared by the four writers, so their lines interleave in call order.
    auto file = std::make_shared<JsonlFile>(dataFolder / AnalyticsFileName);
    SdkCallSink sink = [file](const nlohmann::json& line) { file->Write(line); };
    platform.analytics = {std::make_unique<JsonAppMetrica>(sink), std::make_unique<JsonAppsFlyer>(sink),
                          std::make_unique<JsonFacebook>(sink)};
    platform.javaBridge = std::make_unique<JsonJavaBridge>(sink);
}

}  // namespace engine::desktop
