// Test double of the analytics SDKs and the Java bridge. While it lives, the
// process registries hold recorders that keep every call as the same JSON
// line the desktop writes to analytics.jsonl (see platform/desktop/
// sdk_call_json.h), in call order across all services. Faults on demand: a
// service whose every call throws, a Java class that cannot be found.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RecordingAnalytics {
public:
    // Installs the recorders (AppMetrica, AppsFlyer, Facebook, Java bridge)
    // into the current platform.
    RecordingAnalytics();
    // Puts the null objects back.
    ~RecordingAnalytics();
    RecordingAnalytics(const RecordingAnalytics&) = delete;
    RecordingAnalytics& operator=(const RecordingAnalytics&) = delete;

    const std::vector<nlohmann::json>& Lines() const { return state_->lines; }
    // Lines of one service, in order.
    std::vector<nlohmann::json> LinesOf(std::string_view service) const;
    // One short text per call, e.g.
    //   AppMetrica.ReportEvent("g",{"n":1})
    //   com.example.Tracker.logLevel(java.lang.Integer:5,"")
    // With skipBoxing, the valueOf calls of the java.lang box classes are left out.
    std::vector<std::string> Summaries(bool skipBoxing = false) const;
    static std::string Summary(const nlohmann::json& line);
    void Clear() { state_->lines.clear(); }

    // Every later call to `service` ("AppMetrica", "AppsFlyer", "Facebook" or
    // a Java class name) throws std::runtime_error and is not recorded.
    void FailService(std::string service) { state_->failing.insert(std::move(service)); }
    // FindClass of `className` throws JavaException.
    void MissingJavaClass(std::string className) { state_->missingClasses.insert(std::move(className)); }
    // Java class handles opened and not yet released.
    int openJavaHandles() const { return state_->openHandles; }

    // What the recorders share. Held by the installed SDKs and by every open
    // Java class handle, so a handle kept past the recorder (a tracker
    // singleton that outlives a test's recorder) stays safe.
    struct State {
        std::vector<nlohmann::json> lines;
        std::set<std::string, std::less<>> failing;
        std::set<std::string, std::less<>> missingClasses;
        int openHandles = 0;

        void Record(const nlohmann::json& line);
    };

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
