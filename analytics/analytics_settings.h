// The settings the analytics code reads (platform/settings.h), with their
// defaults. Secrets are never logged.
#pragma once

namespace Statistics {

struct AnalyticsSettings {
    static constexpr const char* AppsFlyerDevKey = "appsflyer_dev_key";          // secret
    static constexpr const char* AppsFlyerDevKeyIos = "appsflyer_dev_key_ios";   // secret, not read on Android
    static constexpr const char* AppsFlyerAppId = "appsflyer_app_id";            // the iOS app id
    static constexpr const char* FacebookAppId = "facebook_app_id";
    static constexpr const char* AppMetricaApiKey = "appmetrica_api_key";        // secret
    static constexpr const char* ZorTrackerJavaClass = "zor_tracker_java_class";
    // Which handlers the hub creates (the hub's scene flags).
    static constexpr const char* UseZorTracker = "statistic_zor_tracker";
    static constexpr const char* UseAppMetrica = "statistic_app_metrica";
    static constexpr const char* UseFacebook = "statistic_facebook";

    static constexpr const char* DefaultZorTrackerJavaClass = "com.example.zortracker.ZorTrackerPlugin";
    static constexpr bool DefaultUseZorTracker = true;
    static constexpr bool DefaultUseAppMetrica = false;
    static constexpr bool DefaultUseFacebook = true;

    // Declares every key above with engine::Settings::Declare.
    static void Declare();
};

}  // namespace Statistics
