// Statistic: the one place through which the game reports analytics. It
// keeps the handlers, one per analytics service, and forwards each report to
// all of them or to those a type filter names. The report operations are
// static and may be called from anywhere on the main thread; before the hub
// exists they find no handler and go nowhere.
//
// Statistic is a scene component that survives screen loads: the first one
// created becomes the instance, a later duplicate destroys its object.
//
// Every call into a handler is guarded: whatever it throws is logged and
// swallowed, and the remaining handlers are still called.
//
// Lifetimes:
//   scene      the flags and keys below (filled by the scene builder; the
//              defaults come from the settings)
//   process    the handler list and the instance (a process reset clears
//              them; destroying the instance clears them too)
//   saved      "fs_visit"
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "analytics/analytics_settings.h"
#include "analytics/statistic_handler.h"
#include "platform/engine.h"
#include "platform/settings.h"

namespace Statistics {

class Statistic : public engine::ComponentOf<Statistic> {
public:
    using Type = StatisticType;
    using Types = std::vector<Type>;

    static constexpr const char* VisitEvent = "fs_visit";  // also its preference key
    static constexpr int VisitIntervalSeconds = 1200;      // a visit at most this soon after the last is not reported
    static constexpr const char* AppsFlyerPrefix = "ap_";

    // Scene settings.
    bool zorTracker = engine::Settings::GetBool(AnalyticsSettings::UseZorTracker, AnalyticsSettings::DefaultUseZorTracker);
    bool appMetrica = engine::Settings::GetBool(AnalyticsSettings::UseAppMetrica, AnalyticsSettings::DefaultUseAppMetrica);
    bool facebook = engine::Settings::GetBool(AnalyticsSettings::UseFacebook, AnalyticsSettings::DefaultUseFacebook);
    std::string appsFlyerDevKeyAndroid = engine::Settings::GetString(AnalyticsSettings::AppsFlyerDevKey);
    std::string appsFlyerDevKeyIos = engine::Settings::GetString(AnalyticsSettings::AppsFlyerDevKeyIos);  // not read
    std::string appsFlyerIosAppId = engine::Settings::GetString(AnalyticsSettings::AppsFlyerAppId);

    template <class V>
    void Fields(V& v) {
        v("zorTracker", zorTracker);
        v("appMetrica", appMetrica);
        v("facebook", facebook);
        v("appsFlyerDevKeyAndroid", appsFlyerDevKeyAndroid);
        v("appsFlyerDevKeyIos", appsFlyerDevKeyIos);
        v("appsFlyerIosAppId", appsFlyerIosAppId);
    }

    // ---- reports ----
    // Every handler: ReportEvent(eventName); an AppsFlyer handler gets the
    // name with "ap_" in front unless it already starts with "ap_".
    static void SendEvent(const std::string& eventName);
    // The handlers whose type is in `types`: ReportEvent(eventName).
    static void SendEvent(const std::string& eventName, const Types& types);
    // A braced list of types picks this form, not the map form below.
    static void SendEvent(const std::string& eventName, std::initializer_list<Type> types) {
        SendEvent(eventName, Types(types));
    }
    // ReportEvent(eventGroup, {eventName: 1}), to every handler / to `types`.
    static void SendEvent(const std::string& eventGroup, const std::string& eventName);
    static void SendEvent(const std::string& eventGroup, const std::string& eventName, const Types& types);
    // ReportEvent(eventGroup, eventDict), to every handler / to `types`.
    static void SendEvent(const std::string& eventGroup, const engine::AnalyticsParams& eventDict);
    static void SendEvent(const std::string& eventGroup, const engine::AnalyticsParams& eventDict, const Types& types);

    // Level and ad reports; an empty filter means every handler.
    static void NewLevelEvent(int level, const Types& types = {});
    static void AdClickedEvent(int placementId, const std::string& netName, const std::string& netPlacementId,
                               const Types& types = {});
    static void AdWatchedEvent(int placementId, const std::string& netName, const std::string& netPlacementId,
                               float revenue, const std::string& precision, const std::string& jsonParams,
                               const Types& types = {});

    // Whole seconds since 1970-01-01 00:00 UTC on the engine's wall clock.
    static int GetUnixSeconds();

    // Creates the handler of each type in order, initialises it and appends
    // it. A value outside the enumeration is a warning and is skipped.
    void Initialize(const Types& types);

    static Statistic* Instance() { return _instance.get(); }
    // The active handlers, in creation order.
    static const std::vector<std::unique_ptr<IStatisticHandler>>& Handlers() { return _statisticHandlers; }

    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    // Reports a visit unless the last one was at most VisitIntervalSeconds ago.
    void ReportVisit();

    static inline engine::ProcessLocal<std::vector<std::unique_ptr<IStatisticHandler>>> _statisticHandlers;
    static inline engine::ProcessLocal<std::string> _appsFlyerDevKey;  // secret: never logged
    static inline engine::ProcessLocal<engine::Ref<Statistic>> _instance;
};

}  // namespace Statistics
