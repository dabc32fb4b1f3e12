// The engine core: the scene of one running game, its frame loop, time,
// routines, delayed calls, screens and application notifications. Includes
// every header of the core, so game code includes only this one.
//
// One frame (Step):
//   1. time advances; input is latched; the platform's HTTP client is polled
//      (completions of earlier frames run), then its ad network and local
//      notifications (events that became due); FramePhase::FrameStart hooks
//   2. pending Start calls
//   3. fixed steps while the fixed clock is behind the frame's time: each runs
//      Start of new components, FixedUpdate, FramePhase::AfterFixedUpdate
//      hooks (physics), then WaitForFixedUpdate routines
//   4. pending Start calls; FramePhase::BeforeUpdate hooks (UI events)
//   5. Update
//   6. delayed calls that are due, then routines waiting for a frame, seconds
//      or a condition; FramePhase::AfterUpdate hooks (animation)
//   7. LateUpdate; FramePhase::AfterLateUpdate hooks
//   8. the render hook
//   9. WaitForEndOfFrame routines; FramePhase::EndOfFrame hooks
//  10. destructions that are due (Destroy), then a pending screen load
// Structural changes during a frame are safe: components added or enabled in
// a pass first run in the next pass; destroyed ones are skipped; objects keep
// their memory until the frame ends.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/clock.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/gameobject.h"
#include "platform/input.h"
#include "platform/layers.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/process_state.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/screen.h"
#include "platform/transform.h"

namespace engine {

enum class FramePhase { FrameStart, AfterFixedUpdate, BeforeUpdate, AfterUpdate, AfterLateUpdate, EndOfFrame };

// Base of per-engine services (physics world, UI system, ...) made on demand by
// Engine::GetService<T>() through a constructor T(Engine&), destroyed with the
// engine after every object (in reverse order of creation).
class EngineService {
public:
    virtual ~EngineService() = default;
};

namespace detail {
struct RoutineTask;
struct DelayedCall;
struct PendingDestroy;
struct EngineAccess;
}  // namespace detail

class Engine {
public:
    Engine();
    // Destroys every object (OnDisable, OnDestroy), then the services.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- time ----
    // Scaled seconds since the engine started; not reset by screen loads.
    // Inside FixedUpdate: the time of the fixed step.
    float time() const;
    // Scaled seconds of this frame; fixedDeltaTime inside FixedUpdate.
    float deltaTime() const;
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    float fixedTime() const { return static_cast<float>(fixedTime_); }
    int frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    float timeScale = 1.0f;         // 0 pauses scaled time and fixed steps
    float fixedDeltaTime = 0.02f;   // seconds per fixed step
    int targetFrameRate = -1;       // frames per second the runner aims for; -1 unlimited
    int vSyncCount = 1;             // display refreshes per frame in a window; 0 turns vertical sync off

    // ---- objects ----
    // A new active object at the origin, under `parent` or at the scene root.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // A new template root (see gameobject.h), destroyed with the screen like
    // other objects unless kept with DontDestroyOnLoad.
    GameObject& CreateTemplate(std::string name);

    // Deep copy of `original` and its children with all components (settings
    // copied, references inside the tree remapped). The copy's root is named
    // "<name>(Clone)", is not a template, and keeps original's activeSelf.
    // Placed under `parent` (local values kept) or at the scene root; the
    // overload with position and rotation sets world values. Awake/OnEnable
    // run before this returns when the copy is active; Start comes later.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    // Copies the object of `original` and returns the copy's matching component.
    template <class T>
        requires std::derived_from<T, Component>
    T& Instantiate(const T& original, Transform* parent = nullptr);
    template <class T>
        requires std::derived_from<T, Component>
    T& Instantiate(const T& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

    // Destroys at the end of this frame, or after `delay` seconds of scaled
    // time (at the end of that frame). Destroying an object destroys its
    // children. The Transform cannot be destroyed alone (logged error).
    void Destroy(GameObject& object, float delay = 0.0f);
    void Destroy(Component& component, float delay = 0.0f);
    // Destroys now: OnDisable, then OnDestroy of everything below; the object
    // is gone from the scene at once (memory kept until the frame ends).
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);
    // Keeps the root of `object`'s tree across screen loads.
    void DontDestroyOnLoad(GameObject& object);

    // Searches of active scene objects (templates and inactive objects skipped).
    // Find takes a name or a path "a/b" from a root object.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Root objects of the scene in order, templates included.
    std::vector<GameObject*> GetRootObjects() const;

    // Defers Awake/OnEnable of everything created or activated while the
    // returned scope lives, so a builder can fill fields first; they run, in
    // creation order, when the last open scope ends. Screen builds run inside
    // one. Scopes nest.
    class BuildScope {
    public:
        explicit BuildScope(Engine& e);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& engine_;
    };
    [[nodiscard]] BuildScope BeginBuild() { return BuildScope(*this); }

    // ---- screens ----
    void RegisterScreen(std::string name, std::function<void(Engine&)> build);
    bool HasScreen(std::string_view name) const;
    // Asked during a frame, the load happens at the end of that frame; asked
    // between frames, at once. The last request of a frame wins. Old objects
    // that are not kept are disabled and destroyed, then the new screen is
    // built; its objects get Awake/OnEnable at once and Start before their
    // first update. An unknown name is a logged error and changes nothing.
    void LoadScreen(std::string_view name);
    const std::string& activeScreen() const { return activeScreen_; }
    bool screenLoadPending() const { return !pendingScreen_.empty(); }
    Event<const std::string&> onScreenLoaded;  // after the build, with the name

    // ---- frame ----
    // Runs one frame of `frameSeconds` (unscaled; negative counts as 0).
    void Step(float frameSeconds);
    bool inFrame() const { return inStep_; }
    void SetRenderHook(std::function<void()> render) { renderHook_ = std::move(render); }
    // Engine-side systems (physics, UI events, animation, network polling)
    // run at fixed points of the frame. Returns an id for RemovePhaseHook.
    int AddPhaseHook(FramePhase phase, std::function<void()> hook);
    void RemovePhaseHook(int id);

    // ---- routines and delayed calls ----
    // Starts a routine owned by `owner` (stopped with it) or by nobody.
    RoutineHandle StartCoroutine(Routine routine, Component* owner = nullptr);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    int routineCount() const;

    // One-shot call after `seconds` of scaled time, run after Update; kept
    // across screen loads. Returns an id for CancelDelay.
    int Delay(float seconds, std::function<void()> fn);
    void CancelDelay(int id);

    // ---- application ----
    // Each dispatches the hook to every enabled component of an active object,
    // then raises the event. Repeating the current state does nothing.
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    // Dispatches OnApplicationQuit and onQuit once; the runner then stops.
    void Quit();
    bool paused() const { return paused_; }
    bool focused() const { return focused_; }
    bool quitRequested() const { return quitRequested_; }
    Event<bool> onPause;
    Event<bool> onFocus;
    Event<> onQuit;

    // ---- devices ----
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    Random& random() { return Random::Shared(); }

    // ---- services ----
    template <class T>
        requires std::derived_from<T, EngineService>
    T& GetService();
    template <class T>
        requires std::derived_from<T, EngineService>
    T* FindService() const;

    // ---- structure ----
    // Bumped whenever an object is made, moved, activated or deactivated or
    // destroyed, or a component is added, enabled, disabled or destroyed
    // (also when its OnEnable or OnDisable is delivered).
    // Anything else (transform and component fields) is plain field writes;
    // a cache of the hierarchy (the UI layout's) compares those itself.
    std::uint64_t structureVersion() const { return structureVersion_; }

private:
    // Implementation details live in platform/core/*.cpp.
    friend class BuildScope;
    friend struct detail::EngineAccess;
    friend class Component;
    friend class GameObject;
    friend class Transform;

    // Brings a component's lifecycle in line with its state (Awake, OnEnable,
    // OnDisable, stopping routines). Idempotent and safe to re-enter.
    void SyncComponent(Component& component);
    void SyncTree(GameObject& root);
    // Re-parents (nullptr: scene root) at siblingIndex (-1: last).
    void MoveObject(GameObject& object, GameObject* newParent, int siblingIndex = -1);
    std::vector<std::unique_ptr<GameObject>>& SiblingsOf(const GameObject& object);
    int InvokeFor(Component& owner, std::function<void()> fn, float delay, float rate);
    void CancelInvokesOf(const Component& owner, int id = 0);
    bool HasInvokesOf(const Component& owner) const;
    Component* InstantiateComponent(const Component& original, Transform* parent, const Vector3* position,
                                    const Quaternion* rotation);
    GameObject& InstantiateObject(const GameObject& original, Transform* parent, const Vector3* position,
                                  const Quaternion* rotation, CloneMap& map);

    GameObject& NewObject(std::string name, GameObject* parent, bool asTemplate);
    std::unique_ptr<GameObject> CopyTree(const GameObject& original, CloneMap& map);
    void Teardown(GameObject& object);
    void TeardownComponent(Component& component);
    void Release(GameObject& object);
    void FlushGraveyard();
    void ApplyScreenLoad(const std::string& name);
    void RunPendingStarts();
    void Register(Component& c);
    void Unregister(Component& c);
    void CompactRegistry();
    template <class F> void ForEachEnabled(F&& fn);
    void RunPhaseHooks(FramePhase phase);
    void RunDelayedCalls();
    void RunDestroyQueue();
    void ResumeRoutines(int waitKind);
    void CollectComponents(GameObject& root, std::vector<Ref<Component>>& out) const;
    void EndBuild();
    void Dispatch(const std::function<void(Component&)>& call);
    template <class F> void VisitObjects(F&& fn, bool includeInactive) const;
    void StopTask(detail::RoutineTask& task);
    void SweepTasks();

    // Time (doubles, so long runs do not drift).
    double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
    float delta_ = 0, unscaledDelta_ = 0;
    int frameCount_ = 0;
    bool inStep_ = false, inFixedStep_ = false;

    // Scene.
    std::uint64_t structureVersion_ = 0;
    // The last answers of FindObjectOfType, by type, at a structure version.
    struct FoundByType {
        std::type_index type = std::type_index(typeid(void));
        bool includeInactive = false;
        std::uint64_t version = ~std::uint64_t{0};
        void* found = nullptr;
    };
    mutable std::vector<FoundByType> foundByType_;
    mutable std::size_t nextFoundSlot_ = 0;
    FoundByType& FoundSlot(std::type_index type, bool includeInactive) const;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> enabled_;     // registry of enabled components, OnEnable order; null = removed
    int iterating_ = 0;                   // passes over enabled_ in progress
    bool registryHoles_ = false;
    std::vector<Ref<Component>> pendingStart_;
    int buildDepth_ = 0;
    std::vector<Ref<Component>> deferred_;
    std::vector<std::unique_ptr<GameObject>> graveyardObjects_;
    std::vector<std::unique_ptr<Component>> graveyardComponents_;
    int callDepth_ = 0;                   // hooks currently running
    bool shuttingDown_ = false;

    // Screens.
    std::unordered_map<std::string, std::function<void(Engine&)>> screens_;
    std::string activeScreen_, pendingScreen_;

    // Scheduling.
    std::vector<std::unique_ptr<detail::RoutineTask>> tasks_;
    int lastTaskId_ = 0, resumeDepth_ = 0;
    std::vector<std::unique_ptr<detail::DelayedCall>> delayed_;
    int lastDelayId_ = 0;
    std::vector<std::unique_ptr<detail::PendingDestroy>> destroyQueue_;
    struct PhaseHook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
    };
    std::vector<PhaseHook> phaseHooks_;
    int lastHookId_ = 0;
    std::function<void()> renderHook_;

    // Application.
    bool paused_ = false, focused_ = true, quitRequested_ = false;
    Input input_;
    Screen screen_;

    // Services, in creation order (destroyed in reverse).
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineService>>> services_;
};

// ---- template definitions ----

template <class F>
void Engine::VisitObjects(F&& fn, bool includeInactive) const {
    std::vector<GameObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->destroying_ || o->template_) continue;
        if (!includeInactive && !o->activeSelf_) continue;
        if (!fn(*o)) return;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    // What the walk finds depends on the structure alone, so its answer is
    // kept until the structure version moves.
    FoundByType& slot = FoundSlot(std::type_index(typeid(T)), includeInactive);
    if (slot.version == structureVersion_) return static_cast<T*>(slot.found);
    T* found = nullptr;
    VisitObjects([&](GameObject& o) {
        found = o.GetComponent<T>();
        return found == nullptr;
    }, includeInactive);
    slot.version = structureVersion_;
    slot.found = found;
    return found;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    VisitObjects([&](GameObject& o) {
        for (T* t : o.GetComponents<T>()) out.push_back(t);
        return true;
    }, includeInactive);
    return out;
}

template <class T>
    requires std::derived_from<T, Component>
T& Engine::Instantiate(const T& original, Transform* parent) {
    return *static_cast<T*>(InstantiateComponent(original, parent, nullptr, nullptr));
}

template <class T>
    requires std::derived_from<T, Component>
T& Engine::Instantiate(const T& original, Vector3 position, Quaternion rotation, Transform* parent) {
    return *static_cast<T*>(InstantiateComponent(original, parent, &position, &rotation));
}

template <class T>
    requires std::derived_from<T, EngineService>
T& Engine::GetService() {
    if (T* found = FindService<T>()) return *found;
    auto made = std::make_unique<T>(*this);
    T& ref = *made;
    services_.emplace_back(std::type_index(typeid(T)), std::move(made));
    return ref;
}

template <class T>
    requires std::derived_from<T, EngineService>
T* Engine::FindService() const {
    for (const auto& [type, service] : services_)
        if (type == std::type_index(typeid(T))) return static_cast<T*>(service.get());
    return nullptr;
}

}  // namespace engine
