/*
 * Activates AppMetrica when its scene component awakes; a standard exception from the SDK is
 * logged and does not leave Awake.
 */
#include "analytics/app_metrica_activator.h"

#include <exception>

#include "platform/analytics_sdk.h"

namespace Statistics {

void AppMetricaActivator::Awake() {
    if (apiKey.empty()) {
        engine::Log("AppMetrica has no API key; it stays inactive");
        return;
    }
    try {
        engine::AnalyticsSdks::AppMetrica().Activate(apiKey);
    } catch (const std::exception& e) {
        engine::LogWarning(std::string("AppMetrica failed to activate: ") + e.what());
    }
}

}  // namespace Statistics
