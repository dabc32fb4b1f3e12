/*
 * Plays state-machine animations: each frame the system advances the registered, enabled
 * animators, and each one picks transitions, moves its time, writes curve values to scene objects,
 * fires clip events and updates the state's behaviours, in that order. Entering a state resolves
 * its clip's paths to objects, so the per-frame step only evaluates curves. The assigned
 * controller is shared and is bound lazily: a change of the field is noticed at the next parameter
 * access, Play, Rebind or frame. Behaviours, event handlers and activations run foreign code that
 * may switch state or destroy the animator, so the code that calls them holds a Ref to itself and
 * compares a state serial number before going on.
 */
#include "platform/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/ui_canvas.h"
#include "platform/ui_graphic.h"

namespace engine {

namespace {

constexpr float kMinLength = 1e-3f;      // seconds; shorter clips count as this long
constexpr int kMaxLoopsPerStep = 1000;   // event passes per update of a looping clip
// Event times within this of the step's end count as reached, so frame times
// that add up to an event's time a hair short still fire it in that frame.
constexpr double kEventSlack = 1e-5;

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "Float";
        case AnimatorParameterType::Int: return "Int";
        case AnimatorParameterType::Bool: return "Bool";
        case AnimatorParameterType::Trigger: return "Trigger";
    }
    // Reached only for a value outside the enum, such as a bad cast.
    return "?";
}

}  // namespace

// Copies the settings only. Bound targets point into the source's own hierarchy, and parameter
// values, behaviours and event handlers belong to that instance, so the copy starts without them
// and builds its own from the controller.
Animator::Animator(const Animator& other)
    : ComponentOf<Animator>(other),
      controller(other.controller),
      speed(other.speed),
      updateMode(other.updateMode),
      keepStateOnDisable(other.keepStateOnDisable) {}

// Keys carry a prefix for the kind of problem, so "param:x" and "type:x" are reported separately.
// Neither Rebind nor a new controller empties the list, so a repeated key stays silent on this
// animator.
void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    LogWarning(message);
}

// ---- parameters ----

void Animator::EnsureParameters() {
    // Compares the pointers, not the contents: a parameter added to the same controller after
    // binding stays unknown until Rebind.
    if (controller == boundController_) return;
    boundController_ = controller;
    // These containers hold raw pointers into the old controller and its clips, which may be freed
    // once boundController_ lets go of it. The behaviour table is keyed by state address, so it
    // must go as well.
    current_ = nullptr;
    bound_.clear();
    events_.clear();
    behaviours_.clear();
    params_.clear();
    time_ = 0;
    if (!boundController_) return;
    for (const auto& p : boundController_->parameters)
        params_[p.name] = ParamValue{p.type, p.defaultFloat, p.defaultInt, p.defaultBool};
}

// Lookup for the setters. It syncs with the controller first, so a value set right after assigning
// a controller lands in the new table and is not wiped by a later bind. A missing name or a wrong
// type gives null, and the setter then does nothing.
Animator::ParamValue* Animator::Param(std::string_view name, AnimatorParameterType type, bool warn) {
    EnsureParameters();
    auto it = params_.find(std::string(name));
    if (it == params_.end()) {
        if (warn)
            WarnOnce("param:" + std::string(name),
                     "Animator parameter '" + std::string(name) + "' does not exist on " + gameObject().name);
        return nullptr;
    }
    if (it->second.type != type) {
        if (warn)
            WarnOnce("type:" + std::string(name), "Animator parameter '" + std::string(name) + "' is not a " +
                                                      TypeName(type) + " on " + gameObject().name);
        return nullptr;
    }
    return &it->second;
}

// Plain lookup without sync or type check. Callers must have run EnsureParameters and must check
// the type themselves.
const Animator::ParamValue* Animator::Param(std::string_view name) const {
    auto it = params_.find(std::string(name));
    return it == params_.end() ? nullptr : &it->second;
}

// The flag stays set until a transition that uses it is taken, or until ResetTrigger, Rebind or a
// controller change clears it.
void Animator::SetTrigger(std::string_view name) {
    if (ParamValue* p = Param(name, AnimatorParameterType::Trigger, true)) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (ParamValue* p = Param(name, AnimatorParameterType::Trigger, true)) p->b = false;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (ParamValue* p = Param(name, AnimatorParameterType::Float, true)) p->f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (ParamValue* p = Param(name, AnimatorParameterType::Int, true)) p->i = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (ParamValue* p = Param(name, AnimatorParameterType::Bool, true)) p->b = value;
}

float Animator::GetFloat(std::string_view name) const {
    // The table is filled lazily, so a read before the first frame has to bind too, or it would
    // miss the controller's defaults.
    const_cast<Animator*>(this)->EnsureParameters();
    const ParamValue* p = Param(name);
    return p && p->type == AnimatorParameterType::Float ? p->f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    const_cast<Animator*>(this)->EnsureParameters();
    const ParamValue* p = Param(name);
    return p && p->type == AnimatorParameterType::Int ? p->i : 0;
}
bool Animator::GetBool(std::string_view name) const {
    const_cast<Animator*>(this)->EnsureParameters();
    const ParamValue* p = Param(name);
    // A trigger reads as true while it is still waiting to be consumed.
    return p && (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger) && p->b;
}

// ---- states ----

bool Animator::HasState(std::string_view stateName) const {
    // Asks the assigned controller rather than the bound one, so the answer is right even before a
    // newly assigned controller is bound.
    return controller && controller->FindState(std::string(stateName)) != nullptr;
}

// Length in seconds, always above zero because callers divide by it. A state without a clip counts
// as one second long, so its normalized time equals its seconds.
float Animator::StateLength() const {
    if (!current_ || !current_->clip) return 1.0f;
    return std::max(current_->clip->duration(), kMinLength);
}

// Multiplies the animator's speed, the state's speed and the optional Float parameter: 2 * 0.5 * 3
// gives 3. A negative product plays backwards. A missing or non-Float parameter is left out of the
// product with a warning.
float Animator::EffectiveSpeed() const {
    if (!current_) return speed;
    float s = speed * current_->speed;
    if (!current_->speedParameter.empty()) {
        const ParamValue* p = Param(current_->speedParameter);
        if (p && p->type == AnimatorParameterType::Float) s *= p->f;
        else WarnOnce("speed:" + current_->speedParameter,
                      "Animator speed parameter '" + current_->speedParameter + "' is not a Float parameter");
    }
    // An infinite or NaN speed would spoil time_ for good, so it counts as standing still.
    return std::isfinite(s) ? s : 0.0f;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    AnimatorStateInfo info;
    if (!current_) return info;
    info.name = current_->name;
    info.length = StateLength();
    // Not wrapped or capped: 5 seconds into a 2 second clip gives 2.5, that is, two full passes
    // and a half.
    info.normalizedTime = static_cast<float>(time_ / info.length);
    info.speed = lastSpeed_;
    info.loop = current_->clip && current_->clip->loop;
    return info;
}

// The controller is shared between animators, so each animator clones the behaviours on first use
// and keeps its own instances. They survive Rebind, and with it their fields; only a controller
// change drops them.
std::vector<std::unique_ptr<StateMachineBehaviour>>& Animator::BehavioursOf(const AnimatorState& state) {
    auto it = behaviours_.find(&state);
    if (it != behaviours_.end()) return it->second;
    auto& list = behaviours_[&state];
    for (const auto& proto : state.behaviours)
        if (proto)
            if (auto copy = proto->Clone()) list.push_back(std::move(copy));
    return list;
}

// Tells the current state's behaviours that it ends. It leaves current_ in place, so they still
// see the old state; the caller then enters the next one.
void Animator::Exit() {
    if (!current_) return;
    const AnimatorState* state = current_;
    const int serial = stateSerial_;
    Ref<Animator> self(this);
    AnimatorStateInfo info = GetCurrentAnimatorStateInfo();
    for (auto& b : BehavioursOf(*state)) {
        b->OnStateExit(*this, info);
        // A behaviour may have destroyed the animator or moved it to another state, and the list
        // being walked no longer applies then.
        if (!self || serial != stateSerial_) return;
    }
}

// Makes the state current and starts its behaviours. Nothing is posed here: the curves are first
// written by the next Apply in Advance.
void Animator::Enter(const AnimatorState& state, float normalizedTime) {
    current_ = &state;
    // Raising the serial tells every loop further up the call stack that its state is over, even
    // when the same state is entered again.
    ++stateSerial_;
    const int serial = stateSerial_;
    // StateLength reads current_, so current_ has to be set before this line. A start of 0.5 in a
    // 2 second clip gives 1 second; negative starts count as 0.
    time_ = static_cast<double>(std::max(0.0f, normalizedTime)) * StateLength();
    // Only a start at the very beginning lets events at the starting time fire. Entering halfway
    // skips an event that lies exactly there.
    fresh_ = normalizedTime <= 0;
    lastSpeed_ = EffectiveSpeed();
    Bind(state);
    Ref<Animator> self(this);
    AnimatorStateInfo info = GetCurrentAnimatorStateInfo();
    for (auto& b : BehavioursOf(state)) {
        b->OnStateEnter(*this, info);
        if (!self || serial != stateSerial_) return;
    }
}

// Switches at once, without looking at transitions. Playing the current state restarts it. An
// unknown state, a missing controller or an inactive animator leaves everything unchanged apart
// from one warning.
void Animator::Play(std::string_view stateName, float normalizedTime) {
    EnsureParameters();
    if (!boundController_) {
        WarnOnce("nocontroller", "Animator on " + gameObject().name + " has no controller");
        return;
    }
    const AnimatorState* state = boundController_->FindState(std::string(stateName));
    if (!state) {
        WarnOnce("state:" + std::string(stateName),
                 "Animator state '" + std::string(stateName) + "' not found on " + gameObject().name);
        return;
    }
    if (!isActiveAndEnabled()) {
        WarnOnce("inactive:" + std::string(stateName),
                 "Animator is not playing: " + gameObject().name + " is inactive (Play '" + std::string(stateName) + "')");
        return;
    }
    // Exit runs behaviours, which may destroy this animator before Enter.
    Ref<Animator> self(this);
    Exit();
    if (!self) return;
    Enter(*state, normalizedTime);
}

// Back to the unstarted condition with default parameters and no pending triggers. No OnStateExit
// is sent, and animated objects keep their last pose; the next Advance enters the default state.
void Animator::Rebind() {
    EnsureParameters();
    current_ = nullptr;
    bound_.clear();
    events_.clear();
    time_ = 0;
    fresh_ = false;
    // Stops loops that are still running behaviours or events of the dropped state.
    ++stateSerial_;
    if (boundController_)
        for (const auto& p : boundController_->parameters)
            params_[p.name] = ParamValue{p.type, p.defaultFloat, p.defaultInt, p.defaultBool};
}

// One handler per function name: a second one replaces the first, and an empty function removes
// it.
void Animator::SetEventHandler(std::string functionName, std::function<void(const AnimationEvent&)> handler) {
    if (handler) handlers_.map[std::move(functionName)] = std::move(handler);
    else handlers_.map.erase(functionName);
}

// Takes at most one transition per call. Pass 0 looks at the any-state transitions, pass 1 at
// those leaving the current state, so any-state wins over list order; within a pass the first
// match wins. Returns true once a transition was accepted, even if a behaviour then destroyed the
// animator or chose another state.
bool Animator::TryTransitions() {
    if (!current_ || !boundController_) return false;
    const float normalized = static_cast<float>(time_ / StateLength());
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : boundController_->transitions) {
            const bool any = t.from == AnimatorTransition::kAnyState;
            if (pass == 0 ? !any : (any || t.from != current_->name)) continue;
            if (t.conditions.empty() && !t.hasExitTime) continue;  // would fire every frame
            const AnimatorState* target = boundController_->FindState(t.to);
            if (!target) {
                WarnOnce("to:" + t.to, "Animator transition to unknown state '" + t.to + "'");
                continue;
            }
            // Without this, an any-state transition whose condition stays true would restart its
            // own target every frame.
            if (any && !t.canTransitionToSelf && target == current_) continue;
            // Normalized time counts whole loops too. With a 2 second clip, an exit time of 0.9 is
            // met from 1.8 seconds on, and also in all later passes.
            if (t.hasExitTime && normalized < t.exitTime) continue;
            if (!ConditionsHold(t)) continue;
            // Triggers are cleared only once the whole transition is accepted, so one that meets a
            // failing second condition stays pending. Clearing before Exit keeps a trigger that an
            // exit behaviour sets anew.
            ConsumeTriggers(t);
            Ref<Animator> self(this);
            const int serial = stateSerial_;
            Exit();
            if (!self) return true;
            // If an exit behaviour already changed the state, that change stands and this target
            // is dropped.
            if (serial == stateSerial_) Enter(*target, 0);
            return true;
        }
    }
    return false;
}

// All conditions must hold. An empty list holds, which lets a transition depend on exit time
// alone.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        const ParamValue* p = Param(c.parameter);
        if (!p) {
            WarnOnce("cond:" + c.parameter, "Animator condition on unknown parameter '" + c.parameter + "'");
            return false;
        }
        // Integers are compared as floats for Greater and Less, so 3 is greater than a threshold
        // of 2.5.
        const float v = p->type == AnimatorParameterType::Float ? p->f : static_cast<float>(p->i);
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = p->b; break;
            case ConditionMode::IfNot: ok = !p->b; break;
            case ConditionMode::Greater: ok = v > c.threshold; break;
            case ConditionMode::Less: ok = v < c.threshold; break;
            case ConditionMode::Equals:
                // An Int parameter is compared with the rounded threshold, halves going away from
                // zero: 2.5 matches 3. A Float parameter has to match exactly.
                ok = p->type == AnimatorParameterType::Int ? p->i == static_cast<int>(std::lround(c.threshold)) : v == c.threshold;
                break;
            case ConditionMode::NotEqual:
                ok = p->type == AnimatorParameterType::Int ? p->i != static_cast<int>(std::lround(c.threshold)) : v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (const auto& c : t.conditions) {
        auto it = params_.find(c.parameter);
        if (it != params_.end() && it->second.type == AnimatorParameterType::Trigger) it->second.b = false;
    }
}

// ---- curves ----

void Animator::Bind(const AnimatorState& state) {
    bound_.clear();
    events_.clear();
    if (!state.clip) return;
    for (const auto& e : state.clip->events) events_.push_back(&e);
    // Stable, so events at the same time fire in the order the clip lists them.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const AnimationEvent* a, const AnimationEvent* b) { return a->time < b->time; });
    for (const auto& binding : state.clip->curves) {
        GameObject* target = nullptr;
        if (binding.path.empty()) {
            target = &gameObject();
        } else if (Transform* t = transform().Find(binding.path)) {
            target = &t->gameObject();
        }
        if (!target) {
            WarnOnce("path:" + binding.path, "Animation clip '" + state.clip->name + "' animates missing object '" +
                                                 binding.path + "' under " + gameObject().name);
            // Only this curve is lost; the rest of the clip still plays.
            continue;
        }
        auto it = std::find_if(bound_.begin(), bound_.end(), [&](const BoundTarget& b) { return b.target.get() == target; });
        if (it == bound_.end()) {
            BoundTarget b;
            b.target = target;
            // Angles are captured here and not read back each frame, because one rotation has
            // several Euler forms. Axes without a curve hold this value as long as the state runs.
            b.baseEuler = target->transform().localEulerAngles();
            bound_.push_back(std::move(b));
            it = bound_.end() - 1;
        }
        it->curves.push_back(&binding);
        switch (binding.property) {
            case AnimatedProperty::LocalEulerX:
            case AnimatedProperty::LocalEulerY:
            case AnimatedProperty::LocalEulerZ:
                it->hasEuler = true;
                break;
            case AnimatedProperty::ColorR:
            case AnimatedProperty::ColorG:
            case AnimatedProperty::ColorB:
            case AnimatedProperty::ColorA:
                if (!it->graphic) it->graphic = target->GetComponent<ui::Graphic>();
                break;
            case AnimatedProperty::FillAmount:
                if (!it->image) it->image = target->GetComponent<ui::Image>();
                break;
            case AnimatedProperty::CanvasGroupAlpha:
                if (!it->group) it->group = target->GetComponent<ui::CanvasGroup>();
                break;
            case AnimatedProperty::AnchoredPositionX:
            case AnimatedProperty::AnchoredPositionY:
            case AnimatedProperty::SizeDeltaX:
            case AnimatedProperty::SizeDeltaY:
                if (!it->rect) it->rect = target->GetComponent<ui::RectTransform>();
                break;
            default:
                break;
        }
    }
}

// Writes the pose at clip time t, in seconds within the clip. Targets destroyed since Bind are
// skipped.
void Animator::Apply(float t) {
    struct Activation {
        // A Ref, because activating one object may destroy another one further down the list. The
        // list is local, since such a callback may also rebind this animator and clear bound_.
        Ref<GameObject> target;
        bool active;
    };
    std::vector<Activation> activations;
    for (BoundTarget& b : bound_) {
        GameObject* o = b.target.get();
        if (!o) continue;
        Transform& tr = o->transform();
        // Position and scale start from the live values, so axes without a curve keep what other
        // code gave them.
        Vector3 pos = tr.localPosition, scale = tr.localScale, euler = b.baseEuler;
        bool posSet = false, scaleSet = false;
        ui::Graphic* graphic = b.graphic.get();
        ui::Image* image = b.image.get();
        ui::CanvasGroup* group = b.group.get();
        ui::RectTransform* rect = b.rect.get();
        for (const CurveBinding* c : b.curves) {
            const float v = c->curve.Evaluate(t);
            switch (c->property) {
                case AnimatedProperty::LocalPositionX: pos.x = v; posSet = true; break;
                case AnimatedProperty::LocalPositionY: pos.y = v; posSet = true; break;
                case AnimatedProperty::LocalPositionZ: pos.z = v; posSet = true; break;
                case AnimatedProperty::LocalEulerX: euler.x = v; break;
                case AnimatedProperty::LocalEulerY: euler.y = v; break;
                case AnimatedProperty::LocalEulerZ: euler.z = v; break;
                case AnimatedProperty::LocalScaleX: scale.x = v; scaleSet = true; break;
                case AnimatedProperty::LocalScaleY: scale.y = v; scaleSet = true; break;
                case AnimatedProperty::LocalScaleZ: scale.z = v; scaleSet = true; break;
                // A curve value above 0.5 means active; exactly 0.5 means inactive.
                case AnimatedProperty::Active: activations.push_back({Ref<GameObject>(o), v > 0.5f}); break;
                case AnimatedProperty::ColorR:
                case AnimatedProperty::ColorG:
                case AnimatedProperty::ColorB:
                case AnimatedProperty::ColorA:
                    if (graphic) {
                        Color& col = graphic->color;
                        if (c->property == AnimatedProperty::ColorR) col.r = v;
                        else if (c->property == AnimatedProperty::ColorG) col.g = v;
                        else if (c->property == AnimatedProperty::ColorB) col.b = v;
                        else col.a = v;
                    }
                    break;
                case AnimatedProperty::FillAmount:
                    if (image) image->fillAmount = v;
                    break;
                case AnimatedProperty::CanvasGroupAlpha:
                    if (group) group->alpha = v;
                    break;
                case AnimatedProperty::AnchoredPositionX:
                case AnimatedProperty::AnchoredPositionY:
                case AnimatedProperty::SizeDeltaX:
                case AnimatedProperty::SizeDeltaY:
                    if (rect) {
                        if (c->property == AnimatedProperty::SizeDeltaX) rect->sizeDelta.x = v;
                        else if (c->property == AnimatedProperty::SizeDeltaY) rect->sizeDelta.y = v;
                        else {
                            // Reads the position back for each curve, so an X curve and a Y curve
                            // on the same object add up instead of undoing each other.
                            ui::Vector2 p = rect->effectiveAnchoredPosition();
                            if (c->property == AnimatedProperty::AnchoredPositionX) p.x = v;
                            else p.y = v;
                            rect->SetAnchoredPosition(p);
                        }
                    }
                    break;
            }
        }
        if (posSet) tr.localPosition = pos;
        if (b.hasEuler) tr.localRotation = Quaternion::Euler(euler);
        if (scaleSet) tr.localScale = scale;
    }
    // Activation last: it runs OnEnable/OnDisable, which may change this animator.
    for (auto& a : activations)
        if (GameObject* o = a.target.get(); o && o->activeSelf() != a.active) o->SetActive(a.active);
}

// ---- events ----

void Animator::Deliver(const AnimationEvent& event) {
    bool handled = false;
    if (auto it = handlers_.map.find(event.functionName); it != handlers_.map.end()) {
        auto fn = it->second;  // the handler may replace itself
        fn(event);
        handled = true;
    }
    if (!alive()) return;
    // Collected before the first call, because a receiver may add or remove components while the
    // event is delivered.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : gameObject().components())
        if (dynamic_cast<IAnimationEventReceiver*>(c.get())) receivers.emplace_back(c.get());
    for (auto& r : receivers) {
        Component* c = r.get();
        // A disabled receiver does not count as handling the event, so the warning below appears
        // if it was the only one.
        if (!c || !c->isActiveAndEnabled()) continue;
        dynamic_cast<IAnimationEventReceiver*>(c)->OnAnimationEvent(event);
        handled = true;
    }
    if (!handled && alive())
        WarnOnce("event:" + event.functionName,
                 "AnimationEvent '" + event.functionName + "' on " + gameObject().name + " has no receiver");
}

// Fires the events between two unwrapped state times, in playing order, backwards too. The
// starting point itself is left out unless includeFrom is set, because the previous step already
// covered it.
void Animator::FireEvents(double from, double to, bool includeFrom) {
    if (!current_ || !current_->clip || events_.empty() || from == to) return;
    // Keep the clip alive while handlers run (one may swap the controller).
    const std::shared_ptr<const AnimatorController> keepController = boundController_;
    const std::shared_ptr<const AnimationClip> clip = current_->clip;
    const int serial = stateSerial_;
    const float length = StateLength();
    Ref<Animator> self(this);
    auto fire = [&](const AnimationEvent& e) {
        Deliver(e);
        // False once a handler destroyed the animator or changed its state; the rest of the step's
        // events are then dropped.
        return self && serial == stateSerial_ && current_ != nullptr;
    };
    const bool forward = to > from;
    double k0 = 0, k1 = 0;
    if (clip->loop) {
        // First and last loop touched by the step. With a length of 2, going from 1.5 to 4.5
        // covers loops 0 to 2, so an event at 0.5 is tried at 0.5, 2.5 and 4.5 and fires for the
        // last two. Clips that don't loop keep both at 0.
        k0 = std::floor((forward ? from : to) / length);
        k1 = std::floor((forward ? to + kEventSlack : from + kEventSlack) / length);
        if (k1 - k0 > kMaxLoopsPerStep) {
            // After a huge step only the loops nearest its end are played, which bounds the work
            // in one frame.
            if (forward) k0 = k1 - kMaxLoopsPerStep;
            else k1 = k0 + kMaxLoopsPerStep;
        }
    }
    // The slack is applied at both ends so that nothing fires twice. An event at 1.0 fires in a
    // step ending at 0.999995, and the next step, starting there, leaves it out because 1.0 is not
    // beyond 1.000005.
    auto passes = [&](double t) {
        if (forward) return (t > from + kEventSlack || (includeFrom && t >= from - kEventSlack)) && t <= to + kEventSlack;
        return (t < from - kEventSlack || (includeFrom && t <= from + kEventSlack)) && t >= to - kEventSlack;
    };
    if (forward) {
        for (double k = k0; k <= k1; ++k)
            for (std::size_t i = 0; i < events_.size(); ++i) {
                const AnimationEvent& e = *events_[i];
                // Events placed outside the clip are moved to its nearest end: time 5 in a 2
                // second clip fires at 2.
                double t = k * length + std::clamp(e.time, 0.0f, length);
                if (passes(t) && !fire(e)) return;  // stops when a handler switched state
            }
    } else {
        for (double k = k1; k >= k0; --k)
            for (std::size_t i = events_.size(); i-- > 0;) {
                const AnimationEvent& e = *events_[i];
                double t = k * length + std::clamp(e.time, 0.0f, length);
                if (passes(t) && !fire(e)) return;
            }
    }
}

// One frame of the animator. Each stage can run foreign code, so the checks between them end the
// frame when the animator is gone or has left the state.
void Animator::Advance(float dt) {
    EnsureParameters();
    if (!boundController_ || boundController_->states.empty()) return;
    Ref<Animator> self(this);
    if (!current_) {
        const AnimatorState* start = boundController_->defaultState.empty()
                                         ? nullptr
                                         : boundController_->FindState(boundController_->defaultState);
        // The first state stands in when no default is named or the name is unknown.
        if (!start) start = &boundController_->states.front();
        Enter(*start, 0);
        if (!self || !current_) return;
    }
    // Judged on the time reached last frame, before this frame's step. A new state therefore gets
    // the whole step and is posed in the same frame.
    TryTransitions();
    if (!self || !current_) return;

    const int serial = stateSerial_;
    const bool loop = current_->clip && current_->clip->loop;
    const float s = EffectiveSpeed();
    lastSpeed_ = s;
    const double before = time_;
    time_ += static_cast<double>(std::isfinite(dt) ? dt : 0.0f) * s;
    // Playing backwards stops at the start. Running past the end is kept, so normalized time can
    // exceed 1 and exit times above 1 can still be met.
    if (!loop && time_ < 0) time_ = 0;
    const float length = StateLength();
    float clipTime = static_cast<float>(std::clamp(time_, 0.0, static_cast<double>(length)));
    if (loop) {
        double wrapped = std::fmod(time_, static_cast<double>(length));
        // fmod keeps the sign: at -0.5 in a 2 second clip it gives -0.5, which becomes 1.5.
        if (wrapped < 0) wrapped += length;
        clipTime = static_cast<float>(wrapped);
    }
    // Posed before the events, so handlers see objects where this frame puts them.
    Apply(clipTime);
    if (!self || serial != stateSerial_ || !current_) return;
    // With no time passed, as when paused, fresh_ stays set and an event at the start waits for
    // the first real step.
    if (time_ != before) {
        const bool includeStart = fresh_;
        // Cleared before the events run: a handler may enter a new state, which sets the flag
        // again for that state.
        fresh_ = false;
        FireEvents(before, time_, includeStart);
        if (!self || serial != stateSerial_ || !current_) return;
    }
    AnimatorStateInfo info = GetCurrentAnimatorStateInfo();
    for (auto& b : BehavioursOf(*current_)) {
        b->OnStateUpdate(*this, info);
        if (!self || serial != stateSerial_ || !current_) return;
    }
}

void Animator::OnEnable() { engine().GetService<AnimationSystem>().Register(*this); }

void Animator::OnDisable() {
    // The service may be absent here, and then there is no list to leave.
    if (AnimationSystem* system = engine().FindService<AnimationSystem>()) system->Unregister(*this);
    // Without keepStateOnDisable, enabling again starts from the default state with default
    // parameters.
    if (!keepStateOnDisable) Rebind();
}

// ---- system ----

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
    // Runs after the Update phase, so parameters set there take effect in the same frame.
    hook_ = engine_.AddPhaseHook(FramePhase::AfterUpdate, [this] { Tick(); });
}

// The hook captures this and must not outlive the system.
AnimationSystem::~AnimationSystem() { engine_.RemovePhaseHook(hook_); }

void AnimationSystem::Register(Animator& animator) {
    // A second entry would advance the animator twice per frame.
    for (const auto& a : animators_)
        if (a.get() == &animator) return;
    animators_.emplace_back(&animator);
}

void AnimationSystem::Unregister(Animator& animator) {
    std::erase_if(animators_, [&](const Ref<Animator>& a) { return !a || a.get() == &animator; });
}

int AnimationSystem::animatorCount() const {
    return static_cast<int>(std::count_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& a) { return a; }));
}

void AnimationSystem::Tick() {
    // Advancing may enable or disable animators and so change the list. Those added meanwhile
    // start next frame; those disabled meanwhile are caught by the check below.
    std::vector<Ref<Animator>> snapshot = animators_;
    for (auto& ref : snapshot) {
        Animator* a = ref.get();
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Advance(a->updateMode == Animator::UpdateMode::UnscaledTime ? engine_.unscaledDeltaTime() : engine_.deltaTime());
    }
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

}  // namespace engine
