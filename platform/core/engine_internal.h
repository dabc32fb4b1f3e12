// Records the engine core keeps about scheduled work. Private to platform/core.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <string>

#include "platform/engine.h"

namespace engine::detail {

enum class WaitKind { None, NextFrame, Seconds, Realtime, EndOfFrame, FixedUpdate, Until, While };

// One started routine: the outermost coroutine frame (owned) and the frame to
// resume next (the innermost one that suspended).
struct RoutineTask {
    Engine* engine = nullptr;
    int id = 0;
    const Component* owner = nullptr;  // nullptr: an engine-level routine
    Ref<Component> ownerRef;
    Routine::Handle root;
    std::coroutine_handle<> resume;
    WaitKind wait = WaitKind::None;
    double due = 0;        // Seconds / Realtime: engine time at which to resume
    int frame = 0;         // frame in which the routine suspended
    int serial = 0;        // bumped at every suspension
    std::function<bool()> predicate;
    bool running = false;   // inside resume() right now
    bool cancelled = false; // stop as soon as it suspends
    bool finished = false;  // frame destroyed
};

struct DelayedCall {
    int id = 0;
    double due = 0;
    double rate = 0;  // > 0: repeats every `rate` seconds
    std::function<void()> fn;
    const Component* owner = nullptr;
    Ref<Component> ownerRef;
    bool cancelled = false;
};

struct PendingDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double due = 0;
};

// Lets the routine waits read the engine's clocks.
struct EngineAccess {
    static double Time(const Engine& e) { return e.time_; }
    static double UnscaledTime(const Engine& e) { return e.unscaledTime_; }
};

// Runs user code (a hook, a delayed call, a build function) with the engine's
// call depth raised; an exception is logged and does not escape, so one
// failing component does not stop the frame.
template <class F>
void Guarded(int& depth, const char* what, F&& call) {
    ++depth;
    try {
        call();
    } catch (const std::exception& e) {
        LogError(std::string(what) + " threw: " + e.what());
    } catch (...) {
        LogError(std::string(what) + " threw");
    }
    --depth;
}

}  // namespace engine::detail
