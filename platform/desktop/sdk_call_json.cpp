/*
 * Turns analytics and Java bridge calls into JSON objects and passes each one to a sink. The SDK
 * classes encode their arguments with the helpers here, wrap them with CallLine and call their
 * sink_ at once, in the caller's thread. The Java bridge creates a class object per name that does
 * the same and also answers the boxing calls. Secret arguments are only marked here; their values
 * still reach the sink, which has to remove them before they are stored.
 */
#include "platform/desktop/sdk_call_json.h"

#include <charconv>
#include <cmath>
#ifdef __EMSCRIPTEN__
#include <cstdlib>
#endif

namespace engine::desktop {
namespace {

nlohmann::json Arg(const char* type, nlohmann::json value) { return {{"type", type}, {"value", std::move(value)}}; }

// Boxing answers of the stand-in: valueOf(primitive) of the three box classes.
JavaObject Box(const std::string& className, const std::string& method, const std::vector<JavaValue>& args) {
    // The argument must hold exactly the type that the box class expects: an int passed to
    // java.lang.Float falls through to the empty object at the end.
    if (method != "valueOf" || args.size() != 1) return {};
    if (className == "java.lang.Integer")
        if (const int* v = std::get_if<int>(&args[0])) return {className, std::to_string(*v), nullptr};
    if (className == "java.lang.Float")
        if (const float* v = std::get_if<float>(&args[0])) return {className, JavaFloatText(*v), nullptr};
    if (className == "java.lang.String")
        if (const std::string* v = std::get_if<std::string>(&args[0])) return {className, *v, nullptr};
    return {};
}

// Holds its own copy of the sink, so it keeps working after the bridge that created it is gone.
class JsonJavaClass final : public IJavaClass {
public:
    JsonJavaClass(std::string name, SdkCallSink sink) : name_(std::move(name)), sink_(std::move(sink)) {}
    const std::string& Name() const override { return name_; }
    void CallStatic(const std::string& method, const std::vector<JavaValue>& args) override { Write(method, args); }
    JavaObject CallStaticObject(const std::string& method, const std::vector<JavaValue>& args) override {
        // The call is written before it is answered, so calls that get an empty object are
        // recorded too.
        Write(method, args);
        return Box(name_, method, args);
    }

private:
    void Write(const std::string& method, const std::vector<JavaValue>& args) {
        nlohmann::json encoded = nlohmann::json::array();
        for (const JavaValue& a : args) encoded.push_back(JavaArg(a));
        sink_(CallLine(name_, method, std::move(encoded)));
    }

    std::string name_;
    SdkCallSink sink_;
};

}  // namespace

nlohmann::json CallLine(const std::string& service, const std::string& call, nlohmann::json args) {
    return {{"service", service}, {"call", call}, {"args", std::move(args)}};
}

nlohmann::json StringArg(const std::string& value, bool secret) {
    nlohmann::json arg = Arg("string", value);
    // The key is present only on secrets, so readers must treat its absence as false.
    if (secret) arg["secret"] = true;
    return arg;
}
nlohmann::json IntArg(int value) { return Arg("int", value); }
// A missing value keeps the type "float" with a null value, so the argument's position in the list
// does not shift. NaN and infinity look the same in the output.
nlohmann::json FloatArg(std::optional<float> value) { return Arg("float", value ? FloatJson(*value) : nullptr); }
nlohmann::json BoolArg(bool value) { return Arg("bool", value); }
// A missing map is written as null, an empty one as {}.
nlohmann::json MapArg(const std::optional<AnalyticsParams>& value) {
    return Arg("map", value ? ParamsJson(*value) : nlohmann::json(nullptr));
}
nlohmann::json TextMapArg(const std::map<std::string, std::string>& value) {
    // Starting from an explicit object makes an empty map come out as {}; a default json value
    // would be null.
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [k, v] : value) object[k] = v;
    return Arg("map", std::move(object));
}

// Boxed values keep their class name and are written as text: the int 7 gives type "int" and the
// number 7, while a boxed Integer gives "java.lang.Integer" and "7".
nlohmann::json JavaArg(const JavaValue& value) {
    if (const int* v = std::get_if<int>(&value)) return Arg("int", *v);
    if (const float* v = std::get_if<float>(&value)) return Arg("float", FloatJson(*v));
    if (const std::string* v = std::get_if<std::string>(&value)) return Arg("java.lang.String", *v);
    // Only an object can be left after the three checks; a new alternative in JavaValue would need
    // its own check above, or std::get throws.
    const JavaObject& object = std::get<JavaObject>(value);
    if (object.IsNull()) return Arg("null", nullptr);
    return Arg(object.className.c_str(), object.text);
}

// Widening 0.1f directly would give 0.10000000149011612. Going through the shortest text "0.1" and
// parsing that as a double gives 0.1.
nlohmann::json FloatJson(float value) {
    if (!std::isfinite(value)) return nullptr;  // JSON has no NaN or infinity
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    double shortest = 0;
#ifdef __EMSCRIPTEN__
    // emscripten's libc++ has no floating-point from_chars.
    *result.ptr = '\0';
    shortest = std::strtod(buffer, nullptr);
#else
    // to_chars writes no terminating zero, so the end of the number is passed explicitly.
    std::from_chars(buffer, result.ptr, shortest);
#endif
    return shortest;
}

// Nested maps are encoded by recursion. Whatever is neither an int nor a string is read as a map,
// so a new kind of value needs its own branch.
nlohmann::json ParamsJson(const AnalyticsParams& params) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, item] : params) {
        if (item.IsInt()) object[key] = item.AsInt();
        else if (item.IsString()) object[key] = item.AsString();
        else object[key] = ParamsJson(item.AsMap());
    }
    return object;
}

void JsonAppMetrica::Activate(const std::string& apiKey) {
    sink_(CallLine("AppMetrica", "Activate", {StringArg(apiKey, true)}));
}
void JsonAppMetrica::ReportEvent(const std::string& message) {
    sink_(CallLine("AppMetrica", "ReportEvent", {StringArg(message)}));
}
void JsonAppMetrica::ReportEvent(const std::string& message, const AnalyticsParams& parameters) {
    // The braces make a JSON array, because the elements are objects and not key and value pairs.
    // This overload has two arguments in its line, the one above has one.
    sink_(CallLine("AppMetrica", "ReportEvent", {StringArg(message), MapArg(parameters)}));
}

void JsonAppsFlyer::SetAppsFlyerKey(const std::string& devKey) {
    sink_(CallLine("AppsFlyer", "SetAppsFlyerKey", {StringArg(devKey, true)}));
}
void JsonAppsFlyer::SetIsDebug(bool isDebug) { sink_(CallLine("AppsFlyer", "SetIsDebug", {BoolArg(isDebug)})); }
void JsonAppsFlyer::SetAppId(const std::string& appId) { sink_(CallLine("AppsFlyer", "SetAppId", {StringArg(appId)})); }
void JsonAppsFlyer::InitSdk(const std::string& devKey, const std::string& callbackObject) {
    // Only the key is marked secret; the callback object's name stays readable in the output.
    sink_(CallLine("AppsFlyer", "InitSdk", {StringArg(devKey, true), StringArg(callbackObject)}));
}
void JsonAppsFlyer::SendRichEvent(const std::string& eventName, const std::map<std::string, std::string>& values) {
    sink_(CallLine("AppsFlyer", "SendRichEvent", {StringArg(eventName), TextMapArg(values)}));
}

void JsonFacebook::Init(const std::string& appId) { sink_(CallLine("Facebook", "Init", {StringArg(appId)})); }
void JsonFacebook::LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                               const std::optional<AnalyticsParams>& parameters) {
    sink_(CallLine("Facebook", "LogAppEvent", {StringArg(eventName), FloatArg(valueToSum), MapArg(parameters)}));
}

std::unique_ptr<IJavaClass> JsonJavaBridge::FindClass(const std::string& className) {
    // Thrown before anything reaches the sink, so a failed lookup leaves no line. A successful
    // lookup writes none either; only calls on the class do.
    if (className.empty()) throw JavaException("java.lang.ClassNotFoundException: empty class name");
    return std::make_unique<JsonJavaClass>(className, sink_);
}

}  // namespace engine::desktop
