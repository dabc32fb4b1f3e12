// Animator controllers: the state machine data an Animator plays — typed
// parameters, states with their clips and speeds, and transitions with
// conditions. Shared (read-only) by every animator that uses it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation_clip.h"

namespace engine {

class Animator;
struct AnimatorStateInfo;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// Script attached to a state. Each animator works on its own copies (made
// with Clone when the animator takes the controller), so a behaviour may keep
// per-animator state.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual std::unique_ptr<StateMachineBehaviour> Clone() const = 0;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) { (void)animator; (void)state; }
    // Each animator update while in the state, after the clip was applied.
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) { (void)animator; (void)state; }
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state) { (void)animator; (void)state; }
};

// Clone() by copy construction: class Watch : public StateMachineBehaviourOf<Watch> {...};
template <class Derived>
class StateMachineBehaviourOf : public StateMachineBehaviour {
public:
    std::unique_ptr<StateMachineBehaviour> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be null: an empty state of 1 s
    float speed = 1;
    std::string speedParameter;                 // float parameter multiplying speed ("" = none)
    std::vector<std::shared_ptr<const StateMachineBehaviour>> behaviours;  // prototypes
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// If/IfNot test a bool or trigger; Greater/Less a float or int; Equals and
// NotEqual an int.
struct AnimatorCondition {
    ConditionMode mode = ConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorTransition {
    static constexpr const char* kAnyState = "Any State";

    std::string from;   // a state's name, or kAnyState
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1;           // normalized time of `from` at or after which it may fire
    float duration = 0;           // blending is not done: the switch is immediate
    bool canTransitionToSelf = true;  // any-state transitions only
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // tried in order; any-state ones first
    std::string defaultState;                     // "" = the first state

    const AnimatorState* FindState(const std::string& stateName) const;
    const AnimatorParameter* FindParameter(const std::string& parameterName) const;

    // Builder helpers. The returned references are valid until the next
    // Add of the same kind.
    AnimatorController& AddParameter(std::string parameterName, AnimatorParameterType type);
    AnimatorState& AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip = nullptr);
    AnimatorTransition& AddTransition(std::string from, std::string to);
    // An any-state transition fired by a trigger (the common case).
    AnimatorTransition& AddTriggerTransition(std::string trigger, std::string to, std::string from = AnimatorTransition::kAnyState);
};

}  // namespace engine
