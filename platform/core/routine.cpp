// Coroutine plumbing of Routine and the waits it can suspend on. The engine
// resumes suspended routines in engine_routines.cpp.
#include <exception>
#include <string>

#include "platform/core/engine_internal.h"
#include "platform/log.h"

namespace engine {
namespace {

// The waits in this file reach their task through here. Without a task there is nothing to record
// the wait in, so the program ends.
detail::RoutineTask& TaskOf(Routine::Handle h) {
    detail::RoutineTask* task = h.promise().task;
    if (!task) {
        LogError("Routine: a wait was awaited outside a started routine");
        std::terminate();
    }
    return *task;
}

detail::RoutineTask& Suspend(Routine::Handle h, detail::WaitKind kind) {
    detail::RoutineTask& t = TaskOf(h);
    // In nested routines this is the innermost handle, so the one that waits is resumed and not
    // its parent.
    t.resume = h;
    t.wait = kind;
    t.frame = t.engine->frameCount();
    ++t.serial;
    // Drops the condition of an earlier wait; WaitUntil and WaitWhile set theirs after this
    // returns.
    t.predicate = nullptr;
    return t;
}

}  // namespace

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    const promise_type& p = h.promise();
    // Finished during its first run: the parent's await_suspend goes on by itself.
    if (p.runningInline || !p.continuation) return std::noop_coroutine();
    return p.continuation;
}

void Routine::promise_type::unhandled_exception() const noexcept {
    try {
        // Rethrowing gives access to the exception's type. Once it is logged, the coroutine goes
        // on to its final suspend as after a normal end.
        throw;
    } catch (const std::exception& e) {
        LogError(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        LogError("Routine stopped by an exception");
    }
}

bool Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& p = child.promise();
    // The child shares the parent's task, so a wait inside it holds up the whole chain.
    p.task = parent.promise().task;
    p.continuation = parent;
    // While the flag is set, a child that finishes does not resume the parent, which is still
    // inside this call. Once it is cleared, the child's end hands control to the continuation.
    p.runningInline = true;
    child.resume();
    p.runningInline = false;
    return !child.done();  // false: the parent continues at once
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    auto& t = Suspend(h, detail::WaitKind::Seconds);
    // The due time is absolute: 1.5 seconds requested at 12.0 gives 13.5.
    t.due = detail::EngineAccess::Time(*t.engine) + static_cast<double>(seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    auto& t = Suspend(h, detail::WaitKind::Realtime);
    t.due = detail::EngineAccess::UnscaledTime(*t.engine) + static_cast<double>(seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const { Suspend(h, detail::WaitKind::NextFrame); }

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const { Suspend(h, detail::WaitKind::EndOfFrame); }

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const { Suspend(h, detail::WaitKind::FixedUpdate); }

void WaitUntil::await_suspend(Routine::Handle h) const {
    Suspend(h, detail::WaitKind::Until).predicate = predicate;
}

void WaitWhile::await_suspend(Routine::Handle h) const {
    Suspend(h, detail::WaitKind::While).predicate = predicate;
}

}  // namespace engine
