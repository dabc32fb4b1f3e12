/*
 * Replaces every tracker call with one fixed log line, so a log shows which kinds of report were
 * made and in what order, but not their levels, names, revenue or JSON; the parameters are unnamed
 * because nothing reads them.
 */
#include "analytics/zor_tracker_impl.h"
#include "platform/log.h"

namespace Statistics {

void StubZorTrackerImpl::Initialize() { engine::Log("Stub ZORTracker INITIALIZE"); }
void StubZorTrackerImpl::LogLevel(int, const std::string&) { engine::Log("Stub ZORTracker LOG LEVEL"); }
void StubZorTrackerImpl::LogAdClick(int, const std::string&, const std::string&, float, const std::string&,
                                    const std::string&) {
    engine::Log("Stub ZORTracker LOG AD CLICK");
}
void StubZorTrackerImpl::LogAd(int, const std::string&, const std::string&, float, const std::string&,
                               const std::string&) {
    engine::Log("Stub ZORTracker LOG AD");
}
void StubZorTrackerImpl::LogEvent(const std::string&, const std::string&) { engine::Log("Stub ZORTracker LOG EVENT"); }

}  // namespace Statistics
