/*
 * Adapts the common statistic handler interface to the ZorTracker singleton and keeps no state of
 * its own. Each call fetches Instance() anew, so whichever report comes first also builds the
 * tracker.
 */
#include "analytics/zor_tracker_handler.h"

#include "analytics/zor_tracker.h"

namespace Statistics {

void ZorTrackerHandler::Initialize() { ZorTracker::Instance().Initialize(); }

void ZorTrackerHandler::NewLevel(int level, const std::string& jsonParams) {
    ZorTracker::Instance().LogNewLevel(level, jsonParams);
}

void ZorTrackerHandler::AdClicked(int placementId, const std::string& adNetName, const std::string& adNetPlacementId,
                                  float revenue, const std::string& precision, const std::string& jsonParams) {
    ZorTracker::Instance().LogAdClick(placementId, adNetName, adNetPlacementId, revenue, precision, jsonParams);
}

void ZorTrackerHandler::AdWatched(int placementId, const std::string& adNetName, const std::string& adNetPlacementId,
                                  float revenue, const std::string& precision, const std::string& jsonParams) {
    ZorTracker::Instance().LogAdRewarded(placementId, adNetName, adNetPlacementId, revenue, precision, jsonParams);
}

// The message becomes the event name; the JSON argument is a constant, since this overload has no
// parameters to send.
void ZorTrackerHandler::ReportEvent(const std::string& message) { ZorTracker::Instance().LogEvent(message, ""); }

}  // namespace Statistics
