/*
 * Picks the tracker's implementation once, in the constructor, from the Java class name setting,
 * then passes each report on with its arguments unchanged. Both branches of the constructor fill
 * _tracker, so the methods call through it without a null check. Initialize is a separate step:
 * building the singleton does not run it.
 */
#include "analytics/zor_tracker.h"

#include "analytics/analytics_settings.h"
#include "analytics/android_zor_tracker_impl.h"
#include "platform/log.h"
#include "platform/settings.h"

namespace Statistics {

ZorTracker::ZorTracker() {
    const std::string className = engine::Settings::GetString(AnalyticsSettings::ZorTrackerJavaClass);
    if (className.empty()) {
        // The warning prints the setting's key, so the log tells which entry selects the plugin
        // instead of the stub.
        engine::LogWarning(std::string("ZorTracker: setting \"") + AnalyticsSettings::ZorTrackerJavaClass +
                           "\" is empty; the tracker only logs");
        _tracker = std::make_unique<StubZorTrackerImpl>();
    } else {
        _tracker = std::make_unique<AndroidZorTrackerImpl>(className);
    }
}

void ZorTracker::Initialize() {
    engine::Log(InitMessage);
    _tracker->Initialize();
}

void ZorTracker::LogNewLevel(int level, const std::string& jsonParams) { _tracker->LogLevel(level, jsonParams); }

void ZorTracker::LogAdClick(int placementId, const std::string& adNetName, const std::string& adNetPlacementId,
                            float revenue, const std::string& precision, const std::string& jsonParams) {
    _tracker->LogAdClick(placementId, adNetName, adNetPlacementId, revenue, precision, jsonParams);
}

void ZorTracker::LogAdRewarded(int placementId, const std::string& adNetName, const std::string& adNetPlacementId,
                               float revenue, const std::string& precision, const std::string& jsonParams) {
    // The implementation interface calls this report LogAd; the six arguments keep their order.
    _tracker->LogAd(placementId, adNetName, adNetPlacementId, revenue, precision, jsonParams);
}

void ZorTracker::LogEvent(const std::string& eventName, const std::string& jsonProperties) {
    _tracker->LogEvent(eventName, jsonProperties);
}

}  // namespace Statistics
