/*
 * Gives callers an analytics SDK to talk to whether or not the platform installed one, and turns
 * analytics values into text. The three accessors pass the pointer held in Platform::Current()
 * through OrNull, which falls back to an object whose methods do nothing, so no caller has to test
 * for null.
 */
#include <nlohmann/json.hpp>

#include "platform/analytics_sdk.h"
#include "platform/platform.h"

namespace engine {
namespace {

// Maps recurse, so nesting is kept. A value that is neither an int nor a string is read as a map,
// and an empty map gives {}.
nlohmann::json ToJson(const AnalyticsValue& value) {
    if (value.IsInt()) return value.AsInt();
    if (value.IsString()) return value.AsString();
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, item] : value.AsMap()) object[key] = ToJson(item);
    return object;
}

class NullAppMetrica final : public IAppMetricaSdk {
public:
    void Activate(const std::string&) override {}
    void ReportEvent(const std::string&) override {}
    void ReportEvent(const std::string&, const AnalyticsParams&) override {}
};

class NullAppsFlyer final : public IAppsFlyerSdk {
public:
    void SetAppsFlyerKey(const std::string&) override {}
    void SetIsDebug(bool) override {}
    void SetAppId(const std::string&) override {}
    void InitSdk(const std::string&, const std::string&) override {}
    void SendRichEvent(const std::string&, const std::map<std::string, std::string>&) override {}
};

class NullFacebook final : public IFacebookSdk {
public:
    void Init(const std::string&) override {}
    void LogAppEvent(const std::string&, std::optional<float>, const std::optional<AnalyticsParams>&) override {}
};

// The installed SDK, else the null object.
template <class Null, class Sdk>
Sdk& OrNull(const std::unique_ptr<Sdk>& installed) {
    // One fallback exists per Null type, built at first use and shared by later calls.
    static Null fallback;
    return installed ? *installed : static_cast<Sdk&>(fallback);
}

}  // namespace

// A top-level string comes back bare, without JSON quotes, while strings inside a map are quoted:
// the text on stays on, but a map from state to on gives {"state":"on"}.
std::string AnalyticsValue::ToText() const {
    if (IsInt()) return std::to_string(AsInt());
    if (IsString()) return AsString();
    // Invalid UTF-8 in a key or text is replaced rather than thrown.
    return ToJson(*this).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

IAppMetricaSdk& AnalyticsSdks::AppMetrica() { return OrNull<NullAppMetrica>(Platform::Current().analytics.appMetrica); }
IAppsFlyerSdk& AnalyticsSdks::AppsFlyer() { return OrNull<NullAppsFlyer>(Platform::Current().analytics.appsFlyer); }
IFacebookSdk& AnalyticsSdks::Facebook() { return OrNull<NullFacebook>(Platform::Current().analytics.facebook); }

}  // namespace engine
