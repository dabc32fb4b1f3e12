// The advertising code's only route to analytics (analytics/statistic.h):
// the rotation service's failures under "ads_manager_group", the mediator's
// life-cycle events under its own group, the start of a rewarded ad and each
// tracked impression. Every report reaches all handlers.
#pragma once

#include <string>

#include "ads/tessor_rotation.h"

namespace AdsModule {

// The advertising statistics group. The two long names are prefixes: the
// sender appends the placement id in decimal.
struct AdStatisticEvents {
    static constexpr const char* AdsManagerGroup = RotationEvents::Group;
    static constexpr const char* AdsManagerGroupFailedToLoadPlacementFromTessor =
        RotationEvents::FailedToLoadPlacement;
    static constexpr const char* AdsManagerGroupGetNotAllowedMediationTypeInPlacement =
        RotationEvents::NotAllowedMediationType;
};

class AdStatisticService {
  public:
    // Each handler gets the group as event name and {eventName: 1}.
    static void SendEvent(const std::string& eventGroup, const std::string& eventName);
    static void AdClicked(int placementId, const std::string& netName, const std::string& netPlacementId);
    static void AdWatched(int placementId, const std::string& netName, const std::string& netPlacementId,
                          float revenue, const std::string& precision, const std::string& jsonParams);
};

}  // namespace AdsModule
