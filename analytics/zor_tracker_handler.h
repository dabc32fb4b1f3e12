// The in-house tracker (ZorTracker): levels, both ad reports and plain
// events; grouped events are not sent to it.
#pragma once

#include "analytics/statistic_handler.h"

namespace Statistics {

class ZorTrackerHandler final : public IStatisticHandler {
public:
    void Initialize() override;
    void NewLevel(int level, const std::string& jsonParams) override;
    void AdClicked(int placementId, const std::string& adNetName, const std::string& adNetPlacementId, float revenue,
                   const std::string& precision, const std::string& jsonParams) override;
    void AdWatched(int placementId, const std::string& adNetName, const std::string& adNetPlacementId, float revenue,
                   const std::string& precision, const std::string& jsonParams) override;
    void ReportEvent(const std::string& message) override;
    void ReportEvent(const std::string&, const engine::AnalyticsParams&) override {}
    StatisticType GetType() const override { return StatisticType::ZorTracker; }
};

}  // namespace Statistics
