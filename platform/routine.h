// Timed routines as C++20 coroutines, resumed by the engine.
//
//   Routine Blink() {
//       for (int i = 0; i < 3; ++i) {
//           Flash();
//           co_await WaitForSeconds{0.1f};   // scaled engine time
//       }
//       co_await NextFrame{};                 // one frame
//       co_await FadeOut(0.5f);               // another Routine, run to its end
//   }
//   ...
//   RoutineHandle h = StartCoroutine(Blink());
//
// Starting a routine runs it at once up to its first suspension. The engine
// resumes it at the frame point its wait names (see Engine::Step). A routine
// started by a component stops (its frame is destroyed, never resumed) when
// StopCoroutine/StopAllCoroutines is called, when the component's object is
// deactivated, or when the component or object is destroyed. Disabling the
// component alone does not stop it.
//
// Member coroutines capture `this`, which is safe because of the rule above.
// A coroutine lambda must not capture locals by reference, and its captures
// live in the lambda object, not the coroutine: prefer member functions or
// free functions taking their arguments by value.
#pragma once

#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

namespace detail {
struct RoutineTask;
}

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineTask* task = nullptr;  // the started routine this frame runs in
        std::coroutine_handle<> continuation; // the routine awaiting this one, if nested
        bool runningInline = false;           // first run, called from the parent's co_await

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        // Logs the error; the routine counts as finished.
        void unhandled_exception() const noexcept;
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    // Gives up ownership of the coroutine frame (the engine takes it).
    Handle Release() { return std::exchange(handle_, {}); }

    // `co_await child;` inside a routine runs the child to its end first. The
    // child's first run is a plain call, so a loop over children that finish
    // at once does not deepen the stack (g++ at -O0 does not turn symmetric
    // transfer into a tail call); a child that suspends hands control back to
    // its parent from its final suspension.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        bool await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && noexcept { return {handle_}; }
    NestedAwaiter operator co_await() & noexcept { return {handle_}; }

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies a started routine. Empty (id 0) when the routine could not start
// or finished during its first run.
struct RoutineHandle {
    int id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Waits. Each is awaited from inside a Routine only.

// Resumes in the first frame whose scaled engine time is at least the current
// time plus `seconds`, and never in the current frame. Resumes after Update.
struct WaitForSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// The same on unscaled time (ignores Engine::timeScale).
struct WaitForSecondsRealtime {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame, after Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after rendering (or of the next
// frame when already past that point).
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes after the next fixed step (after FixedUpdate and physics).
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Checked once per frame from the next frame on, after Update; resumes when
// the predicate holds (WaitUntil) or stops holding (WaitWhile).
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
