// Engine: starting, resuming and stopping routines, and delayed calls.
#include <algorithm>

#include "platform/core/engine_internal.h"

namespace engine {

using detail::Guarded;
using detail::RoutineTask;
using detail::WaitKind;

namespace {
constexpr double kTimeEpsilon = 1e-6;  // seconds of slack when comparing due times
}

// Runs the routine up to its first suspension before returning. The handle comes back empty for an
// invalid routine, for an owner that is dead, being destroyed or inactive, and for a routine that
// ends or is stopped during this first run. A null owner skips the owner checks.
RoutineHandle Engine::StartCoroutine(Routine routine, Component* owner) {
    if (!routine.valid()) return {};
    if (owner) {
        if (!owner->alive() || owner->destroying_ || owner->gameObject_->destroying_) return {};
        if (!owner->gameObject().activeInHierarchy()) {
            LogError("Coroutine couldn't be started because the game object '" + owner->gameObject().name +
                     "' is inactive!");
            return {};
        }
    }
    // Held by pointer so that the address given to the promise stays valid when the routine starts
    // others and tasks_ grows.
    auto owned = std::make_unique<RoutineTask>();
    RoutineTask& task = *owned;
    task.engine = this;
    task.id = ++lastTaskId_;
    task.owner = owner;
    task.ownerRef = Ref<Component>(owner);
    task.root = routine.Release();
    task.root.promise().task = &task;
    task.resume = task.root;
    task.frame = frameCount_;
    tasks_.push_back(std::move(owned));

    // Above zero, this keeps SweepTasks from freeing the task while its own code runs.
    ++resumeDepth_;
    task.running = true;
    task.resume.resume();
    task.running = false;
    --resumeDepth_;
    const int id = task.id;
    // A stop requested from inside the routine only set cancelled; it is carried out here, once
    // the resume has returned.
    if (task.cancelled || task.root.done()) StopTask(task);
    // Read before the sweep, which may free the task.
    const bool finished = task.finished;
    SweepTasks();
    return finished ? RoutineHandle{} : RoutineHandle{id};
}

// A frame cannot be destroyed while it executes, so a running task is only marked cancelled and
// whoever resumed it calls this again afterwards. Otherwise the frame is destroyed at once, and
// the task stays in tasks_ as finished until a sweep.
void Engine::StopTask(RoutineTask& task) {
    if (task.finished) return;
    if (task.running) {
        task.cancelled = true;
        return;
    }
    // Set before the frame is destroyed, so that a stop coming from a local's destructor returns
    // at once.
    task.finished = true;
    task.wait = WaitKind::None;
    task.predicate = nullptr;
    Routine::Handle root = std::exchange(task.root, {});
    ++resumeDepth_;  // destructors of the frame's locals may call back in
    if (root) root.destroy();
    --resumeDepth_;
}

// Does nothing inside a resume or a frame's destruction, because callers further up the stack
// still hold pointers to tasks.
void Engine::SweepTasks() {
    if (resumeDepth_ > 0) return;
    std::erase_if(tasks_, [](const auto& t) { return t->finished; });
}

void Engine::StopCoroutine(RoutineHandle handle) {
    if (!handle) return;
    for (auto& t : tasks_)
        if (t->id == handle.id) StopTask(*t);
    SweepTasks();
}

void Engine::StopAllCoroutines(const Component& owner) {
    // Goes by index because a destructor run by StopTask may start a routine and grow tasks_,
    // which could invalidate iterators.
    for (std::size_t i = 0; i < tasks_.size(); ++i)
        if (tasks_[i]->owner == &owner) StopTask(*tasks_[i]);
    SweepTasks();
}

// A cancelled task counts as stopped even while its code is still executing.
bool Engine::IsRunning(RoutineHandle handle) const {
    for (const auto& t : tasks_)
        if (t->id == handle.id) return !t->finished && !t->cancelled;
    return false;
}

int Engine::routineCount() const {
    return static_cast<int>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->finished && !t->cancelled; }));
}

// Resumes the routines whose wait is of the pass's kind and is over. kind is
// FixedUpdate, EndOfFrame, or NextFrame for the pass after Update (which also
// serves seconds and conditions). A routine that suspends again during the
// pass waits for the next one.
void Engine::ResumeRoutines(int kindValue) {
    const WaitKind pass = static_cast<WaitKind>(kindValue);
    auto inPass = [pass](WaitKind w) {
        switch (pass) {
            case WaitKind::FixedUpdate: return w == WaitKind::FixedUpdate;
            case WaitKind::EndOfFrame: return w == WaitKind::EndOfFrame;
            default:
                return w == WaitKind::NextFrame || w == WaitKind::Seconds || w == WaitKind::Realtime ||
                       w == WaitKind::Until || w == WaitKind::While;
        }
    };
    // Routines started during the pass are not in this snapshot. The serial is kept to tell
    // whether a task has moved on by the time its turn comes.
    std::vector<std::pair<RoutineTask*, int>> waiting;
    for (auto& t : tasks_)
        if (!t->finished && !t->cancelled && !t->running && inPass(t->wait)) waiting.emplace_back(t.get(), t->serial);

    ++resumeDepth_;
    for (auto [t, serial] : waiting) {
        // Routines resumed earlier in the pass may have stopped or changed this one, so everything
        // is checked again.
        if (t->finished || t->cancelled || t->running || t->serial != serial || !inPass(t->wait)) continue;
        // The task had an owner whose reference no longer resolves, so it is destroyed instead of
        // resumed.
        if (t->owner && !t->ownerRef) {
            StopTask(*t);
            continue;
        }
        bool ready = true;
        switch (t->wait) {
            // A task stamped with frame 10 is not ready while frameCount_ is 10, but is at 11.
            case WaitKind::NextFrame: ready = t->frame < frameCount_; break;
            // With due at 2.0, a time_ of 1.9999995 is enough, as the slack lifts it to 2.0000005.
            case WaitKind::Seconds: ready = t->frame < frameCount_ && time_ + kTimeEpsilon >= t->due; break;
            case WaitKind::Realtime: ready = t->frame < frameCount_ && unscaledTime_ + kTimeEpsilon >= t->due; break;
            case WaitKind::Until:
            case WaitKind::While:
                if (t->frame >= frameCount_) {
                    ready = false;
                } else {
                    bool holds = false;
                    // Copied because the condition may stop this very task, and StopTask clears
                    // the stored predicate. An empty predicate leaves holds false, so Until keeps
                    // waiting and While goes on.
                    std::function<bool()> predicate = t->predicate;
                    Guarded(callDepth_, "Routine wait condition", [&] { holds = predicate && predicate(); });
                    ready = t->wait == WaitKind::Until ? holds : !holds;
                }
                break;
            default: break;
        }
        if (!ready || t->finished || t->cancelled) continue;
        // Cleared before resuming; clearing afterwards would wipe the wait set by the next
        // suspension.
        t->wait = WaitKind::None;
        t->predicate = nullptr;
        t->running = true;
        t->resume.resume();
        t->running = false;
        if (t->cancelled || t->root.done()) StopTask(*t);
    }
    --resumeDepth_;
    SweepTasks();
}

// ---- delayed calls ----

int Engine::Delay(float seconds, std::function<void()> fn) {
    auto call = std::make_unique<detail::DelayedCall>();
    call->id = ++lastDelayId_;
    call->due = time_ + std::max(0.0f, seconds);
    call->fn = std::move(fn);
    delayed_.push_back(std::move(call));
    return lastDelayId_;
}

// Only marks the entry, since RunDelayedCalls may be working through pointers to it; that method
// erases it at its end.
void Engine::CancelDelay(int id) {
    for (auto& d : delayed_)
        if (d->id == id) d->cancelled = true;
}

int Engine::InvokeFor(Component& owner, std::function<void()> fn, float delay, float rate) {
    int id = Delay(delay, std::move(fn));
    // Delay has just appended the new entry, so it is the last one.
    detail::DelayedCall& call = *delayed_.back();
    call.owner = &owner;
    call.ownerRef = Ref<Component>(&owner);
    call.rate = rate > 0.0f ? rate : 0.0;
    return id;
}

// An id of 0 cancels all calls of the owner; another id must also belong to that owner.
void Engine::CancelInvokesOf(const Component& owner, int id) {
    for (auto& d : delayed_)
        if (d->owner == &owner && (id == 0 || d->id == id)) d->cancelled = true;
}

bool Engine::HasInvokesOf(const Component& owner) const {
    return std::any_of(delayed_.begin(), delayed_.end(),
                       [&](const auto& d) { return d->owner == &owner && !d->cancelled; });
}

// Collects the due calls first, so one scheduled by a callback waits for a later run even with no
// delay. The stable sort keeps calls with equal due times in the order they were scheduled.
void Engine::RunDelayedCalls() {
    std::vector<detail::DelayedCall*> due;
    for (auto& d : delayed_)
        if (!d->cancelled && d->due <= time_ + kTimeEpsilon) due.push_back(d.get());
    std::stable_sort(due.begin(), due.end(), [](const auto* a, const auto* b) { return a->due < b->due; });
    for (detail::DelayedCall* d : due) {
        if (d->cancelled) continue;
        if (d->owner && !d->ownerRef) {
            d->cancelled = true;
            continue;
        }
        std::function<void()> fn = d->fn;
        // Settled before the call, so a callback can cancel its own repetition. The rate is added
        // to the old due time, so lateness does not build up: due at 1.0 with rate 0.5 and run at
        // 1.2, the next is due at 1.5.
        if (d->rate > 0) d->due += d->rate;
        else d->cancelled = true;
        Guarded(callDepth_, "Delayed call", fn);
    }
    std::erase_if(delayed_, [](const auto& d) { return d->cancelled; });
}

}  // namespace engine
