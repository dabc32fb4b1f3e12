/*
 * Holds the data side of animation: sampling curves, working out clip lengths, and finding and
 * building a controller's states, parameters and transitions. The Add functions append without
 * checking for duplicates, and the lookups scan by name and return the first match. What they
 * return points into the clip or controller itself.
 */
#include <algorithm>

#include "platform/animation_clip.h"
#include "platform/animator_controller.h"

namespace engine {

// Keys must be sorted by time. Outside their range the first or last value holds, and an empty
// curve gives 0.
float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than time. Where two keys share a time, the later one in the list
    // becomes the left end, which makes a clean jump.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (stepped || b.time <= a.time) return a.value;
    // Between keys (0, 0) and (2, 10), time 0.5 is a quarter of the way and gives 2.5.
    return a.value + (b.value - a.value) * ((time - a.time) / (b.time - a.time));
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    AnimationCurve c;
    c.keys = {{t0, v0}, {t1, v1}};
    return c;
}

AnimationCurve AnimationCurve::Constant(float value) {
    AnimationCurve c;
    // A single key at 0 holds everywhere and adds nothing to the clip's duration.
    c.keys = {{0, value}};
    return c;
}

float AnimationClip::duration() const {
    // An explicit length wins even when curves or events run past it. Otherwise the latest key or
    // event decides: a last key at 1.5 and an event at 2 give 2.
    if (length > 0) return length;
    float d = 0;
    for (const auto& c : curves)
        if (!c.curve.keys.empty()) d = std::max(d, c.curve.keys.back().time);
    for (const auto& e : events) d = std::max(d, e.time);
    return d;
}

AnimationClip& AnimationClip::Add(std::string path, AnimatedProperty property, AnimationCurve curve) {
    curves.push_back({std::move(path), property, std::move(curve)});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(functionName);
    events.push_back(std::move(e));
    return *this;
}

// ---- controller ----

const AnimatorState* AnimatorController::FindState(const std::string& stateName) const {
    for (const auto& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(const std::string& parameterName) const {
    for (const auto& p : parameters)
        if (p.name == parameterName) return &p;
    return nullptr;
}

AnimatorController& AnimatorController::AddParameter(std::string parameterName, AnimatorParameterType type) {
    AnimatorParameter p;
    p.name = std::move(parameterName);
    p.type = type;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorState& AnimatorController::AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip) {
    AnimatorState s;
    s.name = std::move(stateName);
    s.clip = std::move(clip);
    states.push_back(std::move(s));
    // A reference to the stored state, so the caller can go on setting its speed or behaviours.
    return states.back();
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    transitions.push_back(std::move(t));
    return transitions.back();
}

AnimatorTransition& AnimatorController::AddTriggerTransition(std::string trigger, std::string to, std::string from) {
    // Declares the trigger on first use. An existing parameter of that name is kept, whatever its
    // type. The name is copied here because it is moved into the condition below.
    if (!FindParameter(trigger)) AddParameter(trigger, AnimatorParameterType::Trigger);
    AnimatorTransition& t = AddTransition(std::move(from), std::move(to));
    t.conditions.push_back({ConditionMode::If, std::move(trigger), 0});
    return t;
}

}  // namespace engine
