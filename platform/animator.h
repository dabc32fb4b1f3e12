// Animator: plays an AnimatorController on a GameObject. Each frame, after
// Update (FramePhase::AfterUpdate), every enabled animator of an active
// object
//   1. enters the default state if it has none yet (OnStateEnter),
//   2. takes the first transition whose conditions hold (any-state
//      transitions first; triggers it tests are consumed): OnStateExit of the
//      old state, OnStateEnter of the new one, which starts at time 0,
//   3. advances the state's time by frame time x animator speed x state
//      speed x its speed parameter (speed 0 pauses),
//   4. writes the clip's curves at the new time into the bound objects,
//   5. raises the clip's events whose times were passed in this step (once
//      per pass, every loop of a looping clip, however big the step),
//   6. calls OnStateUpdate of the state's behaviours.
// Disabling the animator (or its object) forgets the state and resets the
// parameters to their defaults unless keepStateOnDisable is set; values the
// clips wrote stay as they are.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/animation_clip.h"
#include "platform/animator_controller.h"
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/object.h"

namespace ui {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
}  // namespace ui

namespace engine {

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // time / length; grows past 1 (whole part = loops done)
    float length = 1;          // seconds
    float speed = 1;           // effective speed of the last update
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

// Implemented by components that take animation events of the animator on
// their object. Every enabled receiver of that object is called.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

class Animator : public ComponentOf<Animator> {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;
    UpdateMode updateMode = UpdateMode::Normal;
    bool keepStateOnDisable = false;

    template <class V>
    void Fields(V& v) {
        v("controller", controller);
        v("speed", speed);
        v("updateMode", updateMode);
        v("keepStateOnDisable", keepStateOnDisable);
    }

    Animator() = default;
    Animator(const Animator& other);

    // ---- parameters (unknown names or wrong types: logged warning) ----
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;  // also reads a trigger's pending state

    // ---- playback ----
    // Switches to the state now (exit and enter callbacks run here), at a
    // normalized time; events before that time are not raised. An unknown
    // state is a logged warning.
    void Play(std::string_view stateName, float normalizedTime = 0);
    bool HasState(std::string_view stateName) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    bool hasState() const { return current_ != nullptr; }
    // Brings the state machine back to its start (default state on the next
    // update, default parameters).
    void Rebind();

    // ---- events ----
    // A handler by function name, called in addition to the receivers. Not
    // copied with the object.
    void SetEventHandler(std::string functionName, std::function<void(const AnimationEvent&)> handler);

    // The animator's own copy of a behaviour of type T, if any state has one.
    template <class T> T* GetBehaviour() const {
        for (const auto& [state, list] : behaviours_)
            for (const auto& b : list)
                if (T* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    // One animator step of `deltaSeconds` (the animation system calls it).
    void Advance(float deltaSeconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct ParamValue {
        AnimatorParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    // The curves of one target object of the current clip.
    struct BoundTarget {
        Ref<GameObject> target;
        std::vector<const CurveBinding*> curves;
        Vector3 baseEuler;  // local Euler angles when bound, for axes without a curve
        bool hasEuler = false;
        // UI parts the curves write, looked up once when bound.
        Ref<ui::Graphic> graphic;
        Ref<ui::Image> image;
        Ref<ui::CanvasGroup> group;
        Ref<ui::RectTransform> rect;
    };
    struct EventHandlers {
        EventHandlers() = default;
        EventHandlers(const EventHandlers&) {}
        EventHandlers& operator=(const EventHandlers&) { return *this; }
        std::unordered_map<std::string, std::function<void(const AnimationEvent&)>> map;
    };

    void EnsureParameters();
    ParamValue* Param(std::string_view name, AnimatorParameterType type, bool warn);
    const ParamValue* Param(std::string_view name) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    bool TryTransitions();
    void Enter(const AnimatorState& state, float normalizedTime);
    void Exit();
    void Bind(const AnimatorState& state);
    void Apply(float clipTime);
    void FireEvents(double fromTime, double toTime, bool includeFrom);
    void Deliver(const AnimationEvent& event);
    float StateLength() const;
    float EffectiveSpeed() const;
    std::vector<std::unique_ptr<StateMachineBehaviour>>& BehavioursOf(const AnimatorState& state);

    std::shared_ptr<const AnimatorController> boundController_;
    std::unordered_map<std::string, ParamValue> params_;
    const AnimatorState* current_ = nullptr;
    double time_ = 0;         // seconds in the current state (unwrapped; double so long loops do not drift)
    bool fresh_ = false;      // events at the state's start time not raised yet
    float lastSpeed_ = 1;
    std::vector<BoundTarget> bound_;
    std::vector<const AnimationEvent*> events_;  // the current clip's events by time
    std::unordered_map<const AnimatorState*, std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
    EventHandlers handlers_;
    int stateSerial_ = 0;  // bumped on every state entry; callbacks that switch state end the step
    mutable std::vector<std::string> warned_;  // names already warned about (once each)
    void WarnOnce(const std::string& key, const std::string& message) const;
};

template <>
struct EnumNames<Animator::UpdateMode> {
    static constexpr std::string_view names[] = {"Normal", "UnscaledTime"};
};

// Runs every enabled animator once per frame in FramePhase::AfterUpdate.
class AnimationSystem : public EngineService {
public:
    explicit AnimationSystem(Engine& engine);
    void Register(Animator& animator);
    void Unregister(Animator& animator);
    int animatorCount() const;

    ~AnimationSystem() override;

private:
    void Tick();
    Engine& engine_;
    int hook_ = 0;
    std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
