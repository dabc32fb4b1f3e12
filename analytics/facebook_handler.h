// Facebook: every event is an app event, with no value to sum. Levels and ads
// are not reported here.
#pragma once

#include "analytics/statistic_handler.h"

namespace Statistics {

class FacebookHandler final : public IStatisticHandler {
public:
    // Initialises the SDK (app id from the settings), with no callbacks.
    void Initialize() override;
    void NewLevel(int, const std::string&) override {}
    void AdClicked(int, const std::string&, const std::string&, float, const std::string&, const std::string&) override {}
    void AdWatched(int, const std::string&, const std::string&, float, const std::string&, const std::string&) override {}
    void ReportEvent(const std::string& message) override;
    void ReportEvent(const std::string& message, const engine::AnalyticsParams& parameters) override;
    StatisticType GetType() const override { return StatisticType::Facebook; }
};

}  // namespace Statistics
