/*
 * Passes plain and parameterised events straight to the AppMetrica SDK, fetched on each call, so
 * the handler holds no state.
 */
#include "analytics/app_metric_handler.h"

namespace Statistics {

void AppMetricHandler::ReportEvent(const std::string& message) { engine::AnalyticsSdks::AppMetrica().ReportEvent(message); }

void AppMetricHandler::ReportEvent(const std::string& message, const engine::AnalyticsParams& parameters) {
    engine::AnalyticsSdks::AppMetrica().ReportEvent(message, parameters);
}

}  // namespace Statistics
