// The AppMetrica SDK's own scene component: activates the SDK with the API
// key when it is created. An empty key leaves AppMetrica inactive.
#pragma once

#include <string>

#include "analytics/analytics_settings.h"
#include "platform/engine.h"
#include "platform/settings.h"

namespace Statistics {

class AppMetricaActivator : public engine::ComponentOf<AppMetricaActivator> {
public:
    std::string apiKey = engine::Settings::GetString(AnalyticsSettings::AppMetricaApiKey);  // secret

    template <class V>
    void Fields(V& v) {
        v("apiKey", apiKey);
    }

    void Awake() override;
};

}  // namespace Statistics
