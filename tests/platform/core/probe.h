// Test helpers: a component that records every lifecycle call it receives.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace testutil {

// Calls in the order received, as "label:Hook".
struct CallLog {
    std::vector<std::string> calls;

    void Add(const std::string& entry) { calls.push_back(entry); }
    // Returns the calls so far and forgets them.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), entry));
    }
};

class Probe : public engine::ComponentOf<Probe> {
public:
    Probe(CallLog* callLog = nullptr, std::string probeLabel = "p") : log(callLog), label(std::move(probeLabel)) {}

    CallLog* log;
    std::string label;
    // Optional actions run inside a hook, after it is recorded.
    std::function<void(Probe&)> onAwake, onStart, onUpdate, onLateUpdate, onFixedUpdate, onEnable, onDisable, onDestroy;

    void Awake() override { Hook("Awake", onAwake); }
    void OnEnable() override { Hook("OnEnable", onEnable); }
    void Start() override { Hook("Start", onStart); }
    void FixedUpdate() override { Hook("FixedUpdate", onFixedUpdate); }
    void Update() override { Hook("Update", onUpdate); }
    void LateUpdate() override { Hook("LateUpdate", onLateUpdate); }
    void OnDisable() override { Hook("OnDisable", onDisable); }
    void OnDestroy() override { Hook("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override { Record(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool focused) override { Record(focused ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationQuit() override { Record("Quit"); }

private:
    void Record(const std::string& hook) {
        if (log) log->Add(label + ":" + hook);
    }
    void Hook(const std::string& hook, const std::function<void(Probe&)>& action) {
        Record(hook);
        if (action) {
            auto copy = action;  // the action may replace itself
            copy(*this);
        }
    }
};

}  // namespace testutil
