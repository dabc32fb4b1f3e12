#include <nlohmann/json.hpp>

#include "platform/analytics_sdk.h"

namespace engine {
namespace {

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

template <class Sdk, class Null>
struct Slot {
    std::unique_ptr<Sdk> installed;
    Null fallback;
    Sdk& get() { return installed ? *installed : fallback; }
};

Slot<IAppMetricaSdk, NullAppMetrica>& AppMetricaSlot() {
    static Slot<IAppMetricaSdk, NullAppMetrica> slot;
    return slot;
}
Slot<IAppsFlyerSdk, NullAppsFlyer>& AppsFlyerSlot() {
    static Slot<IAppsFlyerSdk, NullAppsFlyer> slot;
    return slot;
}
Slot<IFacebookSdk, NullFacebook>& FacebookSlot() {
    static Slot<IFacebookSdk, NullFacebook> slot;
    return slot;
}

}  // namespace

std::string AnalyticsValue::ToText() const {
    if (IsInt()) return std::to_string(AsInt());
    if (IsString()) return AsString();
    // Invalid UTF-8 in a key or text is replaced rather than thrown.
    return ToJson(*this).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

IAppMetricaSdk& AnalyticsSdks::AppMetrica() { return AppMetricaSlot().get(); }
IAppsFlyerSdk& AnalyticsSdks::AppsFlyer() { return AppsFlyerSlot().get(); }
IFacebookSdk& AnalyticsSdks::Facebook() { return FacebookSlot().get(); }

void AnalyticsSdks::SetAppMetrica(std::unique_ptr<IAppMetricaSdk> sdk) { AppMetricaSlot().installed = std::move(sdk); }
void AnalyticsSdks::SetAppsFlyer(std::unique_ptr<IAppsFlyerSdk> sdk) { AppsFlyerSlot().installed = std::move(sdk); }
void AnalyticsSdks::SetFacebook(std::unique_ptr<IFacebookSdk> sdk) { FacebookSlot().installed = std::move(sdk); }

void AnalyticsSdks::Clear() {
    SetAppMetrica(nullptr);
    SetAppsFlyer(nullptr);
    SetFacebook(nullptr);
}

}  // namespace engine
