// SDK calls as JSON lines. Each analytics SDK and the Java bridge stand-in
// turn every call into one line
//   {"service":"AppMetrica","call":"ReportEvent",
//    "args":[{"type":"string","value":"StonesOnly"},
//            {"type":"map","value":{"main":{"cut_start":7}}}]}
// and hand it to a sink: the desktop writes the lines to analytics.jsonl, the
// test recorders keep them in memory. The service is "AppMetrica",
// "AppsFlyer", "Facebook", or the Java class a static call goes to.
//
// Argument types: "string", "int", "float", "bool", "map" (values kept with
// their JSON kinds), a Java class name for Java strings and objects
// ("java.lang.String", "java.lang.Integer": value is the object's text), and
// "null". An argument that is a secret (an SDK key) carries "secret": true;
// sinks that leave the process drop its value.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/analytics_sdk.h"
#include "platform/java_bridge.h"

namespace engine::desktop {

using SdkCallSink = std::function<void(const nlohmann::json& line)>;

nlohmann::json CallLine(const std::string& service, const std::string& call, nlohmann::json args);

// Argument encoders.
nlohmann::json StringArg(const std::string& value, bool secret = false);
nlohmann::json IntArg(int value);
nlohmann::json FloatArg(std::optional<float> value);
nlohmann::json BoolArg(bool value);
nlohmann::json MapArg(const std::optional<AnalyticsParams>& value);
nlohmann::json TextMapArg(const std::map<std::string, std::string>& value);
nlohmann::json JavaArg(const JavaValue& value);

// A float as the JSON number of its shortest decimal text (0.1f is 0.1).
nlohmann::json FloatJson(float value);
nlohmann::json ParamsJson(const AnalyticsParams& params);

class JsonAppMetrica final : public IAppMetricaSdk {
public:
    explicit JsonAppMetrica(SdkCallSink sink) : sink_(std::move(sink)) {}
    void Activate(const std::string& apiKey) override;
    void ReportEvent(const std::string& message) override;
    void ReportEvent(const std::string& message, const AnalyticsParams& parameters) override;

private:
    SdkCallSink sink_;
};

class JsonAppsFlyer final : public IAppsFlyerSdk {
public:
    explicit JsonAppsFlyer(SdkCallSink sink) : sink_(std::move(sink)) {}
    void SetAppsFlyerKey(const std::string& devKey) override;
    void SetIsDebug(bool isDebug) override;
    void SetAppId(const std::string& appId) override;
    void InitSdk(const std::string& devKey, const std::string& callbackObject) override;
    void SendRichEvent(const std::string& eventName, const std::map<std::string, std::string>& values) override;

private:
    SdkCallSink sink_;
};

class JsonFacebook final : public IFacebookSdk {
public:
    explicit JsonFacebook(SdkCallSink sink) : sink_(std::move(sink)) {}
    void Init(const std::string& appId) override;
    void LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                     const std::optional<AnalyticsParams>& parameters) override;

private:
    SdkCallSink sink_;
};

// The Java bridge stand-in: there is no Java on the desktop, so every static
// call is written as a line. The boxing calls that the game relies on are
// answered: "valueOf" of java.lang.Integer (an int), java.lang.Float (a
// float) and java.lang.String (a text) return the boxed object; any other
// call that returns an object returns null. A class with an empty name is
// not found (JavaException), as on a device.
class JsonJavaBridge final : public IJavaBridge {
public:
    explicit JsonJavaBridge(SdkCallSink sink) : sink_(std::move(sink)) {}
    std::unique_ptr<IJavaClass> FindClass(const std::string& className) override;

private:
    SdkCallSink sink_;
};

}  // namespace engine::desktop
