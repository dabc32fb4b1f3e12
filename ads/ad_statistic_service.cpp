/*
 * Forwards the advertising reports to Statistic unchanged, adding a default Types value to the
 * click and impression reports.
 */
#include "ads/ad_statistic_service.h"

#include "analytics/statistic.h"

namespace AdsModule {

using Statistics::Statistic;

void AdStatisticService::SendEvent(const std::string& eventGroup, const std::string& eventName) {
    Statistic::SendEvent(eventGroup, eventName);
}

// AdsManager::ShowAd calls this just before it shows a ready rewarded block, with an empty netName
// and the unit id as netPlacementId.
void AdStatisticService::AdClicked(int placementId, const std::string& netName,
                                   const std::string& netPlacementId) {
    Statistic::AdClickedEvent(placementId, netName, netPlacementId, Statistic::Types{});
}

void AdStatisticService::AdWatched(int placementId, const std::string& netName,
                                   const std::string& netPlacementId, float revenue,
                                   const std::string& precision, const std::string& jsonParams) {
    Statistic::AdWatchedEvent(placementId, netName, netPlacementId, revenue, precision, jsonParams,
                              Statistic::Types{});
}

}  // namespace AdsModule
