/*
 * Initialises the Facebook SDK and turns both forms of event into app events.
 */
#include "analytics/facebook_handler.h"

#include "analytics/analytics_settings.h"
#include "platform/settings.h"

namespace Statistics {

void FacebookHandler::Initialize() {
    engine::AnalyticsSdks::Facebook().Init(engine::Settings::GetString(AnalyticsSettings::FacebookAppId));
}

void FacebookHandler::ReportEvent(const std::string& message) {
    // The two empty optionals stand for the value to sum and the parameters; the other overload
    // fills only the second.
    engine::AnalyticsSdks::Facebook().LogAppEvent(message, std::nullopt, std::nullopt);
}

void FacebookHandler::ReportEvent(const std::string& message, const engine::AnalyticsParams& parameters) {
    engine::AnalyticsSdks::Facebook().LogAppEvent(message, std::nullopt, parameters);
}

}  // namespace Statistics
