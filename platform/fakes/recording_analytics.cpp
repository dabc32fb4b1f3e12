#include "platform/fakes/recording_analytics.h"

#include <stdexcept>

#include "platform/analytics_sdk.h"
#include "platform/desktop/sdk_call_json.h"
#include "platform/java_bridge.h"
#include "platform/platform.h"

namespace engine {
namespace {

using State = RecordingAnalytics::State;

desktop::SdkCallSink SinkOf(const std::shared_ptr<State>& state) {
    return [state](const nlohmann::json& line) { state->Record(line); };
}

// The stand-in's class handle, counted while it is open.
class CountedJavaClass final : public IJavaClass {
public:
    CountedJavaClass(std::unique_ptr<IJavaClass> inner, std::shared_ptr<State> state)
        : inner_(std::move(inner)), state_(std::move(state)) {
        ++state_->openHandles;
    }
    ~CountedJavaClass() override { --state_->openHandles; }
    const std::string& Name() const override { return inner_->Name(); }
    void CallStatic(const std::string& method, const std::vector<JavaValue>& args) override {
        inner_->CallStatic(method, args);
    }
    JavaObject CallStaticObject(const std::string& method, const std::vector<JavaValue>& args) override {
        return inner_->CallStaticObject(method, args);
    }

private:
    std::unique_ptr<IJavaClass> inner_;
    std::shared_ptr<State> state_;
};

class RecordingJavaBridge final : public IJavaBridge {
public:
    explicit RecordingJavaBridge(std::shared_ptr<State> state) : state_(state), inner_(SinkOf(state)) {}
    std::unique_ptr<IJavaClass> FindClass(const std::string& className) override {
        if (state_->missingClasses.count(className))
            throw JavaException("java.lang.ClassNotFoundException: " + className);
        return std::make_unique<CountedJavaClass>(inner_.FindClass(className), state_);
    }

private:
    std::shared_ptr<State> state_;
    desktop::JsonJavaBridge inner_;
};

}  // namespace

void State::Record(const nlohmann::json& line) {
    const std::string service = line.at("service").get<std::string>();
    if (failing.count(service)) throw std::runtime_error(service + " failed on purpose");
    lines.push_back(line);
}

RecordingAnalytics::RecordingAnalytics() : state_(std::make_shared<State>()) {
    Platform& platform = Platform::Current();
    platform.analytics = {std::make_unique<desktop::JsonAppMetrica>(SinkOf(state_)),
                          std::make_unique<desktop::JsonAppsFlyer>(SinkOf(state_)),
                          std::make_unique<desktop::JsonFacebook>(SinkOf(state_))};
    platform.javaBridge = std::make_unique<RecordingJavaBridge>(state_);
}

RecordingAnalytics::~RecordingAnalytics() {
    Platform& platform = Platform::Current();
    platform.analytics = {};
    platform.javaBridge = nullptr;
}

std::vector<nlohmann::json> RecordingAnalytics::LinesOf(std::string_view service) const {
    std::vector<nlohmann::json> out;
    for (const auto& line : state_->lines)
        if (line.at("service").get<std::string>() == service) out.push_back(line);
    return out;
}

std::string RecordingAnalytics::Summary(const nlohmann::json& line) {
    std::string text = line.at("service").get<std::string>() + "." + line.at("call").get<std::string>() + "(";
    bool first = true;
    for (const auto& arg : line.at("args")) {
        if (!first) text += ",";
        first = false;
        const std::string type = arg.at("type").get<std::string>();
        const bool javaObject = type.rfind("java.lang.", 0) == 0 && type != "java.lang.String";
        if (javaObject) text += type + ":" + arg.at("value").get<std::string>();
        else text += arg.at("value").dump();
    }
    return text + ")";
}

std::vector<std::string> RecordingAnalytics::Summaries(bool skipBoxing) const {
    std::vector<std::string> out;
    for (const auto& line : state_->lines) {
        const std::string service = line.at("service").get<std::string>();
        if (skipBoxing && line.at("call") == "valueOf" && service.rfind("java.lang.", 0) == 0) continue;
        out.push_back(Summary(line));
    }
    return out;
}

}  // namespace engine
