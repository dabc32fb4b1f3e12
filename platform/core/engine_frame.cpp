// Engine: the frame loop, time, phase hooks, screens and application
// notifications. The order of one frame is documented in platform/engine.h.
#include <algorithm>
#include <cmath>

#include "platform/core/engine_internal.h"
#include "platform/http.h"
#include "platform/platform.h"

namespace engine {

using detail::Guarded;
using detail::WaitKind;

namespace {
constexpr int kMaxFixedStepsPerFrame = 100000;
constexpr double kTimeEpsilon = 1e-7;  // seconds; absorbs float steps summed in double
}  // namespace

// During a fixed step, time() and deltaTime() report the fixed clock, so the same component code
// works in FixedUpdate and Update.
float Engine::time() const { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }

float Engine::deltaTime() const { return inFixedStep_ ? fixedDeltaTime : delta_; }

// Visits started, enabled components by index. While iterating_ is raised, a component that leaves
// becomes a null hole and the indexes stay put. The count is taken once, so components enabled
// during the walk wait for the next one.
template <class F>
void Engine::ForEachEnabled(F&& fn) {
    CompactRegistry();
    ++iterating_;
    const std::size_t n = enabled_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = enabled_[i];
        if (c && c->started_ && c->enabledDelivered_) fn(*c);
    }
    --iterating_;
    CompactRegistry();
}

// Unlike ForEachEnabled, this also reaches components whose Start has not run yet.
void Engine::Dispatch(const std::function<void(Component&)>& call) {
    CompactRegistry();
    ++iterating_;
    const std::size_t n = enabled_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = enabled_[i];
        if (c && c->enabledDelivered_) Guarded(callDepth_, "Application notification", [&] { call(*c); });
    }
    --iterating_;
    CompactRegistry();
}

void Engine::Step(float frameSeconds) {
    if (inStep_) {
        LogError("Engine::Step called inside a frame");
        return;
    }
    // Written as a negated comparison so that NaN is caught too. The frame still runs, with no
    // time passing.
    if (!(frameSeconds > 0.0f) || !std::isfinite(frameSeconds)) frameSeconds = 0.0f;
    inStep_ = true;
    ++frameCount_;
    unscaledDelta_ = frameSeconds;
    unscaledTime_ += frameSeconds;
    // A negative scale stops time rather than reversing it; NaN or infinity counts as 1.
    const float scale = std::isfinite(timeScale) ? std::max(0.0f, timeScale) : 1.0f;
    delta_ = frameSeconds * scale;
    time_ += delta_;

    input_.Latch();
    // Network completions of earlier frames; the poll itself never waits.
    if (IHttpClient* http = Platform::Current().http.get())
        Guarded(callDepth_, "HTTP completion", [http] { http->Poll(); });
    if (IMailSender* mail = Platform::Current().mail.get())
        Guarded(callDepth_, "mail completion", [mail] { mail->Poll(); });
    // Ad network events that became due (loads finished, shown ads ended).
    if (IAdNetwork* ads = Platform::Current().adNetwork.get())
        Guarded(callDepth_, "ad network", [ads, frameSeconds] { ads->Update(frameSeconds); });
    // Reminders that became due while the game runs.
    if (IMobileNotifications* reminders = Platform::Current().notifications.get())
        Guarded(callDepth_, "notifications", [reminders] { reminders->Update(); });
    RunPhaseHooks(FramePhase::FrameStart);
    RunPendingStarts();

    // A zero, negative or tiny step would hardly move fixedTime_ and the loop would not catch up,
    // so fixed updates are off then.
    if (fixedDeltaTime > 1e-5f) {
        // Runs as many steps as fit and carries the rest over: with a step of 0.02, a first frame
        // of 0.05 gives two steps and leaves 0.01. The epsilon lets a step run when rounding
        // leaves time_ a hair short.
        for (int steps = 0; fixedTime_ + fixedDeltaTime <= time_ + kTimeEpsilon; ++steps) {
            if (steps == kMaxFixedStepsPerFrame) {
                fixedTime_ = time_;  // drop the backlog rather than freeze
                break;
            }
            fixedTime_ += fixedDeltaTime;
            inFixedStep_ = true;
            // Start must come first, because ForEachEnabled skips components that have not
            // started.
            RunPendingStarts();
            ForEachEnabled([this](Component& c) { Guarded(callDepth_, "FixedUpdate", [&] { c.FixedUpdate(); }); });
            RunPhaseHooks(FramePhase::AfterFixedUpdate);
            ResumeRoutines(static_cast<int>(WaitKind::FixedUpdate));
            inFixedStep_ = false;
        }
    }

    // Needed again: this frame may have had no fixed step, or the steps may have enabled new
    // components.
    RunPendingStarts();
    RunPhaseHooks(FramePhase::BeforeUpdate);
    ForEachEnabled([this](Component& c) { Guarded(callDepth_, "Update", [&] { c.Update(); }); });
    RunDelayedCalls();
    ResumeRoutines(static_cast<int>(WaitKind::NextFrame));
    RunPhaseHooks(FramePhase::AfterUpdate);
    ForEachEnabled([this](Component& c) { Guarded(callDepth_, "LateUpdate", [&] { c.LateUpdate(); }); });
    RunPhaseHooks(FramePhase::AfterLateUpdate);
    if (renderHook_) Guarded(callDepth_, "Render", [&] { renderHook_(); });
    ResumeRoutines(static_cast<int>(WaitKind::EndOfFrame));
    RunPhaseHooks(FramePhase::EndOfFrame);
    // Destruction waits until after rendering, so an object destroyed during Update still gets
    // LateUpdate and is drawn in this frame.
    RunDestroyQueue();
    if (!pendingScreen_.empty()) {
        // The name is taken out before the load, because the build may call LoadScreen itself.
        // That request then stays in pendingScreen_ until the end of the next frame.
        std::string name = std::move(pendingScreen_);
        pendingScreen_.clear();
        ApplyScreenLoad(name);
    }
    SweepTasks();
    std::erase_if(delayed_, [](const auto& d) { return d->cancelled; });
    // Has to be cleared first, since FlushGraveyard frees nothing while a frame is running.
    inStep_ = false;
    FlushGraveyard();
}

// ---- phase hooks ----

int Engine::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    phaseHooks_.push_back({++lastHookId_, phase, std::move(hook)});
    return lastHookId_;
}

// Blanks the function but leaves the entry, so a hook may remove itself or others while
// RunPhaseHooks is working; the entry is erased at the end of that run.
void Engine::RemovePhaseHook(int id) {
    for (auto& h : phaseHooks_)
        if (h.id == id) h.fn = nullptr;
}

void Engine::RunPhaseHooks(FramePhase phase) {
    // Works from a list of ids because a hook may add hooks and reallocate phaseHooks_. Hooks
    // added to this phase meanwhile wait for its next run.
    std::vector<int> ids;
    for (const auto& h : phaseHooks_)
        if (h.phase == phase && h.fn) ids.push_back(h.id);
    for (int id : ids) {
        auto it = std::find_if(phaseHooks_.begin(), phaseHooks_.end(), [id](const PhaseHook& h) { return h.id == id; });
        if (it == phaseHooks_.end() || !it->fn) continue;
        // Called through a copy, so a hook that removes itself does not destroy the function it is
        // running in.
        std::function<void()> fn = it->fn;
        Guarded(callDepth_, "Frame phase hook", fn);
    }
    std::erase_if(phaseHooks_, [](const PhaseHook& h) { return !h.fn; });
}

// ---- screens ----

void Engine::RegisterScreen(std::string name, std::function<void(Engine&)> build) {
    screens_[std::move(name)] = std::move(build);
}

bool Engine::HasScreen(std::string_view name) const { return screens_.count(std::string(name)) > 0; }

void Engine::LoadScreen(std::string_view name) {
    if (!HasScreen(name)) {
        LogError("LoadScreen: no screen named \"" + std::string(name) + "\"");
        return;
    }
    if (shuttingDown_) return;
    // While engine or user code is on the stack, the request is only noted and Step applies it at
    // its end. Of several requests the last one wins.
    if (inStep_ || callDepth_ > 0 || resumeDepth_ > 0 || buildDepth_ > 0) {
        pendingScreen_ = std::string(name);
        return;
    }
    // The memory of the old screen's objects is kept until the next frame
    // ends: the caller (a button's click handler run by a test between
    // frames, say) may still be inside one of them.
    ApplyScreenLoad(std::string(name));
}

void Engine::ApplyScreenLoad(const std::string& name) {
    auto it = screens_.find(name);
    if (it == screens_.end()) return;
    // Everything not kept goes: all of it is disabled before any of it is destroyed.
    std::vector<Ref<GameObject>> old;
    for (const auto& root : roots_)
        if (!root->keepOnLoad_ && !root->destroying_) old.emplace_back(root.get());
    std::vector<Ref<Component>> components;
    for (auto& ref : old)
        if (GameObject* o = ref.get()) CollectComponents(*o, components);
    for (auto& ref : components) {
        Component* c = ref.get();
        // An earlier OnDisable may have destroyed or disabled this component already.
        if (!c || !c->enabledDelivered_) continue;
        c->enabledDelivered_ = false;
        ++structureVersion_;
        Unregister(*c);
        Guarded(callDepth_, "OnDisable", [&] { c->OnDisable(); });
    }
    for (auto& ref : old)
        if (GameObject* o = ref.get()) Teardown(*o);

    activeScreen_ = name;
    std::function<void(Engine&)> build = it->second;  // the build may register screens
    {
        // Holds back Awake and OnEnable until the block closes, so the first hook already finds
        // the whole screen built. onScreenLoaded comes after those hooks.
        BuildScope scope(*this);
        Guarded(callDepth_, "Screen build", [&] { build(*this); });
    }
    onScreenLoaded.Invoke(activeScreen_);
}

// ---- application ----

void Engine::SetPaused(bool paused) {
    if (paused_ == paused) return;
    // Stored before the dispatch, so a handler that sets the same state again returns at once.
    paused_ = paused;
    Dispatch([paused](Component& c) { c.OnApplicationPause(paused); });
    onPause.Invoke(paused);
}

void Engine::SetFocused(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    Dispatch([focused](Component& c) { c.OnApplicationFocus(focused); });
    onFocus.Invoke(focused);
}

// Raises the flag and tells the components once. Step does not read the flag, so the loop that
// calls it has to stop by itself.
void Engine::Quit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    Dispatch([](Component& c) { c.OnApplicationQuit(); });
    onQuit.Invoke();
}

}  // namespace engine
