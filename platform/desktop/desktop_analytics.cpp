#include "platform/desktop/desktop_analytics.h"

#include <memory>

#include "platform/analytics_sdk.h"
#include "platform/desktop/jsonl_file.h"
#include "platform/desktop/sdk_call_json.h"
#include "platform/java_bridge.h"

namespace engine::desktop {

void InstallDesktopAnalytics(const std::filesystem::path& dataFolder) {
    // One file shared by the four writers, so their lines interleave in call order.
    auto file = std::make_shared<JsonlFile>(dataFolder / AnalyticsFileName);
    SdkCallSink sink = [file](const nlohmann::json& line) { file->Write(line); };
    AnalyticsSdks::SetAppMetrica(std::make_unique<JsonAppMetrica>(sink));
    AnalyticsSdks::SetAppsFlyer(std::make_unique<JsonAppsFlyer>(sink));
    AnalyticsSdks::SetFacebook(std::make_unique<JsonFacebook>(sink));
    SetJavaBridge(std::make_unique<JsonJavaBridge>(sink));
}

}  // namespace engine::desktop
