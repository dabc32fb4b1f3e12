// Component: accessors and the calls it forwards to its engine.
#include "platform/engine.h"

namespace engine {

// gameObject_ is read unchecked here and by the calls forwarded to the engine below, so they need
// an attached component. SetEnabled tests for it and can be used earlier.
const std::string& Component::name() const { return gameObject_->name; }

Transform& Component::transform() const { return gameObject_->transform(); }

Engine& Component::engine() const { return gameObject_->engine(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (gameObject_) ++engine().structureVersion_;
    if (gameObject_ && !isTransform_) engine().SyncComponent(*this);
}

// Follows what was delivered, not the enabled_ flag: inside a build scope an enabled component
// still answers false until its OnEnable is due.
bool Component::isActiveAndEnabled() const { return alive() && !destroying_ && enabledDelivered_; }

bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

RoutineHandle Component::StartCoroutine(Routine routine) { return engine().StartCoroutine(std::move(routine), this); }

void Component::StopCoroutine(RoutineHandle handle) { engine().StopCoroutine(handle); }

void Component::StopAllCoroutines() { engine().StopAllCoroutines(*this); }

int Component::Invoke(std::function<void()> fn, float seconds) {
    // A rate of 0 means the call runs once.
    return engine().InvokeFor(*this, std::move(fn), seconds, 0.0f);
}

int Component::InvokeRepeating(std::function<void()> fn, float delay, float rate) {
    return engine().InvokeFor(*this, std::move(fn), delay, rate);
}

void Component::CancelInvoke(int id) { engine().CancelInvokesOf(*this, id); }

// Passes 0 in place of an id, which makes CancelInvoke(0) the same call as this one.
void Component::CancelInvoke() { engine().CancelInvokesOf(*this, 0); }

bool Component::IsInvoking() const { return engine().HasInvokesOf(*this); }

}  // namespace engine
