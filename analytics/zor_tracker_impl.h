// What the in-house tracker does with a report, per platform: the Android
// plugin through the Java bridge, nothing on iOS, or a log line (stub).
#pragma once

#include <string>

namespace Statistics {

class IZorTrackerImpl {
public:
    virtual ~IZorTrackerImpl() = default;
    virtual void Initialize() = 0;
    virtual void LogLevel(int level, const std::string& jsonParams) = 0;
    virtual void LogAdClick(int placementId, const std::string& adNetName, const std::string& adNetPlacementId,
                            float revenue, const std::string& precision, const std::string& jsonParams) = 0;
    virtual void LogAd(int placementId, const std::string& adNetName, const std::string& adNetPlacementId,
                       float revenue, const std::string& precision, const std::string& jsonParams) = 0;
    virtual void LogEvent(const std::string& eventName, const std::string& jsonProperties) = 0;
};

// iOS has no tracker plugin: every report is dropped.
class IosZorTrackerImpl final : public IZorTrackerImpl {
public:
    void Initialize() override {}
    void LogLevel(int, const std::string&) override {}
    void LogAdClick(int, const std::string&, const std::string&, float, const std::string&, const std::string&) override {}
    void LogAd(int, const std::string&, const std::string&, float, const std::string&, const std::string&) override {}
    void LogEvent(const std::string&, const std::string&) override {}
};

// Stands in where no plugin exists: each report is one log line.
class StubZorTrackerImpl final : public IZorTrackerImpl {
public:
    void Initialize() override;
    void LogLevel(int level, const std::string& jsonParams) override;
    void LogAdClick(int placementId, const std::string& adNetName, const std::string& adNetPlacementId, float revenue,
                    const std::string& precision, const std::string& jsonParams) override;
    void LogAd(int placementId, const std::string& adNetName, const std::string& adNetPlacementId, float revenue,
               const std::string& precision, const std::string& jsonParams) override;
    void LogEvent(const std::string& eventName, const std::string& jsonProperties) override;
};

}  // namespace Statistics
