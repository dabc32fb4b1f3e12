// One analytics service as the hub sees it. Each handler turns the hub's
// reports into calls of its service's SDK; a handler may throw (its SDK
// failed), and the hub catches it.
#pragma once

#include <string>

#include "platform/analytics_sdk.h"

namespace Statistics {

// Identifies a handler's service. Values are fixed.
enum class StatisticType : int { AppMetrica = 0, AppsFlyer = 1, ZorTracker = 2, Facebook = 3 };

const char* ToString(StatisticType type);

class IStatisticHandler {
public:
    virtual ~IStatisticHandler() = default;

    virtual void Initialize() = 0;
    virtual void NewLevel(int level, const std::string& jsonParams) = 0;
    virtual void AdClicked(int placementId, const std::string& adNetName, const std::string& adNetPlacementId,
                           float revenue, const std::string& precision, const std::string& jsonParams) = 0;
    virtual void AdWatched(int placementId, const std::string& adNetName, const std::string& adNetPlacementId,
                           float revenue, const std::string& precision, const std::string& jsonParams) = 0;
    virtual void ReportEvent(const std::string& message) = 0;
    virtual void ReportEvent(const std::string& message, const engine::AnalyticsParams& parameters) = 0;
    virtual StatisticType GetType() const = 0;
};

}  // namespace Statistics
