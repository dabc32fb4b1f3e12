/*
 * Starts the AppsFlyer SDK and sends each event as a name with a flat map of texts.
 */
#include "analytics/apps_flyer_handler.h"

#include "platform/device.h"

namespace Statistics {

void AppsFlyerHandler::Initialize() {
    engine::IAppsFlyerSdk& sdk = engine::AnalyticsSdks::AppsFlyer();
    sdk.SetAppsFlyerKey(devKey_);
    sdk.SetIsDebug(true);
    sdk.SetAppId(engine::Device::appIdentifier());
    sdk.InitSdk(devKey_, CallbackObjectName);
}

// The name serves as the map key too, so a prefix added by the hub appears twice: "ap_x" is sent
// with {"ap_x": "1"}.
void AppsFlyerHandler::ReportEvent(const std::string& message) { ReportEvent(message, {{message, "1"}}); }

void AppsFlyerHandler::ReportEvent(const std::string& message, const engine::AnalyticsParams& parameters) {
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : parameters) values[key] = value.ToText();
    engine::AnalyticsSdks::AppsFlyer().SendRichEvent(message, values);
}

}  // namespace Statistics
