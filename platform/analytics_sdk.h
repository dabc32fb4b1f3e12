// The analytics services' SDKs, one interface per service (AppMetrica,
// AppsFlyer, Facebook), held by the installed platform (platform/platform.h).
// The runner installs the desktop sinks, tests install recorders; an SDK the
// platform lacks is a null object that drops its calls.
//
// An SDK may throw from any call (a broken SDK, a full disk behind a sink);
// the analytics hub catches it per handler, so the game never sees it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace engine {

// A value of an event's parameter map: an integer, a text, or a nested map of
// the same kind. Maps are ordered by key, so a report reads the same every run.
class AnalyticsValue {
public:
    using Map = std::map<std::string, AnalyticsValue>;

    AnalyticsValue(int value) : value_(value) {}
    AnalyticsValue(std::string value) : value_(std::move(value)) {}
    AnalyticsValue(const char* value) : value_(std::string(value)) {}
    AnalyticsValue(Map value) : value_(std::move(value)) {}

    bool IsInt() const { return std::holds_alternative<int>(value_); }
    bool IsString() const { return std::holds_alternative<std::string>(value_); }
    bool IsMap() const { return std::holds_alternative<Map>(value_); }
    // Only for a value of that kind.
    int AsInt() const { return std::get<int>(value_); }
    const std::string& AsString() const { return std::get<std::string>(value_); }
    const Map& AsMap() const { return std::get<Map>(value_); }

    // The text form: an integer in decimal, a text as it is, a map as compact
    // JSON ({"a":{"b":1}}), so a nested map keeps its content as text.
    std::string ToText() const;

    bool operator==(const AnalyticsValue& other) const { return value_ == other.value_; }

private:
    std::variant<int, std::string, Map> value_;
};

using AnalyticsParams = AnalyticsValue::Map;

// AppMetrica. Activated by its own scene component with the API key.
class IAppMetricaSdk {
public:
    virtual ~IAppMetricaSdk() = default;
    virtual void Activate(const std::string& apiKey) = 0;
    virtual void ReportEvent(const std::string& message) = 0;
    virtual void ReportEvent(const std::string& message, const AnalyticsParams& parameters) = 0;
};

// AppsFlyer. Configured and started by the AppsFlyer handler; events are
// "rich events" whose values are texts.
class IAppsFlyerSdk {
public:
    virtual ~IAppsFlyerSdk() = default;
    virtual void SetAppsFlyerKey(const std::string& devKey) = 0;
    virtual void SetIsDebug(bool isDebug) = 0;
    virtual void SetAppId(const std::string& appId) = 0;
    // Starts the SDK; its callbacks go to the scene object named `callbackObject`.
    virtual void InitSdk(const std::string& devKey, const std::string& callbackObject) = 0;
    virtual void SendRichEvent(const std::string& eventName, const std::map<std::string, std::string>& values) = 0;
};

// Facebook app events.
class IFacebookSdk {
public:
    virtual ~IFacebookSdk() = default;
    // Initialises the SDK for `appId`, with no completion or visibility callbacks.
    virtual void Init(const std::string& appId) = 0;
    // An app event, with an optional value to sum and optional parameters.
    virtual void LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                             const std::optional<AnalyticsParams>& parameters) = 0;
};

// The SDK instances a platform carries; null: the null object.
struct AnalyticsSinks {
    std::unique_ptr<IAppMetricaSdk> appMetrica;
    std::unique_ptr<IAppsFlyerSdk> appsFlyer;
    std::unique_ptr<IFacebookSdk> facebook;
};

// The installed platform's SDKs. Wiring, not game state: a process reset
// (ProcessState::ResetAll) leaves them as they are.
class AnalyticsSdks {
public:
    static IAppMetricaSdk& AppMetrica();
    static IAppsFlyerSdk& AppsFlyer();
    static IFacebookSdk& Facebook();
};

}  // namespace engine
