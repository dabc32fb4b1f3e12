// AppsFlyer: started with the developer key, events sent as rich events whose
// values are texts. Levels and ads are not reported here.
#pragma once

#include "analytics/statistic_handler.h"

namespace Statistics {

class AppsFlyerHandler final : public IStatisticHandler {
public:
    static constexpr const char* CallbackObjectName = "AppsFlyerTrackerCallbacks";

    // `appId` is the iOS app id; on Android the SDK's app id is the
    // application's identifier.
    AppsFlyerHandler(std::string devKey, std::string appId) : devKey_(std::move(devKey)), appId_(std::move(appId)) {}

    // Sets the developer key, switches debug mode on, sets the app id to the
    // application's identifier, then starts the SDK.
    void Initialize() override;
    void NewLevel(int, const std::string&) override {}
    void AdClicked(int, const std::string&, const std::string&, float, const std::string&, const std::string&) override {}
    void AdWatched(int, const std::string&, const std::string&, float, const std::string&, const std::string&) override {}
    // A one-entry map {message: "1"}.
    void ReportEvent(const std::string& message) override;
    // Every value in its text form (a nested map as compact JSON).
    void ReportEvent(const std::string& message, const engine::AnalyticsParams& parameters) override;
    StatisticType GetType() const override { return StatisticType::AppsFlyer; }

    const std::string& appId() const { return appId_; }

private:
    std::string devKey_;  // secret: never logged
    std::string appId_;
};

}  // namespace Statistics
