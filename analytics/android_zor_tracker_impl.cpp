/*
 * Forwards tracker reports to static methods of one Java class through the Java bridge. The
 * constructor opens the class handle and every report goes through it, so a missing class shows up
 * at construction, before the first report. Numbers are boxed first and then placed in an argument
 * list whose order has to match the Java method's parameters.
 */
#include "analytics/android_zor_tracker_impl.h"

namespace Statistics {
namespace {

// Looks the box class up anew on each call, so one ad report makes two lookups, Integer and Float.
engine::JavaObject Box(const char* boxClass, engine::JavaValue primitive) {
    // The handle is released when it goes out of scope, also on a throw.
    std::unique_ptr<engine::IJavaClass> box = engine::JavaBridge().FindClass(boxClass);
    return box->CallStaticObject("valueOf", {std::move(primitive)});
}

}  // namespace

// The lookup reads the member, because the parameter has already been moved from. This relies on
// pluginClassName_ being declared before tracker_.
AndroidZorTrackerImpl::AndroidZorTrackerImpl(std::string pluginClassName)
    : pluginClassName_(std::move(pluginClassName)), tracker_(engine::JavaBridge().FindClass(pluginClassName_)) {}

engine::JavaObject AndroidZorTrackerImpl::ToJavaInteger(int value) { return Box("java.lang.Integer", value); }
engine::JavaObject AndroidZorTrackerImpl::ToJavaFloat(float value) { return Box("java.lang.Float", value); }

void AndroidZorTrackerImpl::LogLevel(int level, const std::string&) {
    tracker_->CallStatic("logLevel", {ToJavaInteger(level), std::string()});
}

void AndroidZorTrackerImpl::LogAdClick(int placementId, const std::string& adNetName,
                                       const std::string& adNetPlacementId, float revenue,
                                       const std::string& precision, const std::string& jsonParams) {
    engine::JavaObject id = ToJavaInteger(placementId);
    engine::JavaObject boxedRevenue = ToJavaFloat(revenue);
    tracker_->CallStatic("logAdClick", {id, adNetName, adNetPlacementId, boxedRevenue, precision, jsonParams});
}

void AndroidZorTrackerImpl::LogAd(int placementId, const std::string& adNetName, const std::string& adNetPlacementId,
                                  float revenue, const std::string& precision, const std::string& jsonParams) {
    engine::JavaObject id = ToJavaInteger(placementId);
    engine::JavaObject boxedRevenue = ToJavaFloat(revenue);
    tracker_->CallStatic("logAd", {id, adNetName, adNetPlacementId, boxedRevenue, precision, jsonParams});
}

void AndroidZorTrackerImpl::LogEvent(const std::string& eventName, const std::string& jsonProperties) {
    tracker_->CallStatic("logEvent", {eventName, jsonProperties});
}

}  // namespace Statistics
