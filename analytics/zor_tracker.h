// ZorTracker: the game-side singleton of the in-house tracker. It forwards
// every report to its platform implementation, fixed when it is made: the
// Android plugin through the Java bridge (class name from the setting
// "zor_tracker_java_class"), or the logging stub when that setting is empty.
// Lives from its first use until the process ends (a process reset drops it).
#pragma once

#include <memory>
#include <string>

#include "analytics/zor_tracker_impl.h"
#include "player/singleton_base.h"

namespace Statistics {

class ZorTracker : public SingletonBase<ZorTracker> {
public:
    static constexpr const char* InitMessage = "-----------START INIT ZOR TRACKER-----------------";

    void Initialize();
    void LogNewLevel(int level, const std::string& jsonParams);
    void LogAdClick(int placementId, const std::string& adNetName, const std::string& adNetPlacementId, float revenue,
                    const std::string& precision, const std::string& jsonParams);
    void LogAdRewarded(int placementId, const std::string& adNetName, const std::string& adNetPlacementId,
                       float revenue, const std::string& precision, const std::string& jsonParams);
    void LogEvent(const std::string& eventName, const std::string& jsonProperties);

    IZorTrackerImpl& impl() const { return *_tracker; }

private:
    friend class SingletonBase<ZorTracker>;
    // Throws when the plugin class is missing; the next Instance() tries again.
    ZorTracker();

    std::unique_ptr<IZorTrackerImpl> _tracker;
};

}  // namespace Statistics
