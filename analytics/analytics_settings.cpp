/*
 * Registers the analytics settings with the engine, one call per key, giving the key, its default
 * as text, a secrecy flag and a description. The flag is true for exactly the three keys that the
 * header marks secret.
 */
#include "analytics/analytics_settings.h"

#include "platform/settings.h"

namespace Statistics {

void AnalyticsSettings::Declare() {
    using engine::Settings;
    Settings::Declare({AppsFlyerDevKey, "", true, "AppsFlyer developer key (Android)"});
    Settings::Declare({AppsFlyerDevKeyIos, "", true, "AppsFlyer developer key (iOS; not read on Android)"});
    Settings::Declare({AppsFlyerAppId, "", false, "AppsFlyer app id (iOS)"});
    Settings::Declare({FacebookAppId, "", false, "Facebook app id"});
    Settings::Declare({AppMetricaApiKey, "", true, "AppMetrica API key; empty leaves AppMetrica inactive"});
    Settings::Declare({ZorTrackerJavaClass, DefaultZorTrackerJavaClass, false,
                       "Java class of the tracker plugin; empty uses the logging stub"});
    // The bool defaults go in as text. Statistic passes the same constants as fallbacks to
    // GetBool, so both places agree.
    Settings::Declare({UseZorTracker, DefaultUseZorTracker ? "true" : "false", false, "Report to the in-house tracker"});
    Settings::Declare({UseAppMetrica, DefaultUseAppMetrica ? "true" : "false", false, "Report to AppMetrica"});
    Settings::Declare({UseFacebook, DefaultUseFacebook ? "true" : "false", false, "Report to Facebook"});
}

}  // namespace Statistics
