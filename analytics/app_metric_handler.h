// AppMetrica: plain and grouped events. The SDK is activated by its own scene
// component (AppMetricaActivator); levels and ads are not reported here.
#pragma once

#include "analytics/statistic_handler.h"

namespace Statistics {

class AppMetricHandler final : public IStatisticHandler {
public:
    void Initialize() override {}
    void NewLevel(int, const std::string&) override {}
    void AdClicked(int, const std::string&, const std::string&, float, const std::string&, const std::string&) override {}
    void AdWatched(int, const std::string&, const std::string&, float, const std::string&, const std::string&) override {}
    void ReportEvent(const std::string& message) override;
    // The parameter map goes on unchanged, nested maps included.
    void ReportEvent(const std::string& message, const engine::AnalyticsParams& parameters) override;
    StatisticType GetType() const override { return StatisticType::AppMetrica; }
};

}  // namespace Statistics
