// The tracker on Android: static methods of the plugin's Java class, reached
// through the Java bridge. Integers and floats are passed boxed
// (java.lang.Integer, java.lang.Float), texts as java.lang.String. A bridge
// failure (class or method missing) is thrown to the caller.
#pragma once

#include <memory>

#include "analytics/zor_tracker_impl.h"
#include "platform/java_bridge.h"

namespace Statistics {

class AndroidZorTrackerImpl final : public IZorTrackerImpl {
public:
    // Opens the handle to `pluginClassName` (throws JavaException when the
    // class is missing).
    explicit AndroidZorTrackerImpl(std::string pluginClassName);

    // The plugin needs no start call.
    void Initialize() override {}
    // "logLevel"(Integer level, String ""): the plugin takes no level parameters.
    void LogLevel(int level, const std::string& jsonParams) override;
    void LogAdClick(int placementId, const std::string& adNetName, const std::string& adNetPlacementId, float revenue,
                    const std::string& precision, const std::string& jsonParams) override;
    void LogAd(int placementId, const std::string& adNetName, const std::string& adNetPlacementId, float revenue,
               const std::string& precision, const std::string& jsonParams) override;
    void LogEvent(const std::string& eventName, const std::string& jsonProperties) override;

    const std::string& pluginClassName() const { return pluginClassName_; }

    // Integer.valueOf(value) / Float.valueOf(value), each through its own
    // handle to the box class, released after the call even when it throws.
    static engine::JavaObject ToJavaInteger(int value);
    static engine::JavaObject ToJavaFloat(float value);

private:
    std::string pluginClassName_;
    std::unique_ptr<engine::IJavaClass> tracker_;  // the plugin class, open for the tracker's lifetime
};

}  // namespace Statistics
