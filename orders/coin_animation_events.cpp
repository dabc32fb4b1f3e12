/*
 * Moves one coin during its flight: the animation events switch _flying on and off, and in between
 * LateUpdate places the coin on the line from its take-off point to the target. FindParts may be
 * repeated, as it looks up only what is still missing.
 */
#include "orders/coin_animation_events.h"

#include <algorithm>
#include <optional>

#include "orders/coin_placement.h"

namespace orders {

void CoinAnimationEvents::Start() { FindParts(); }

void CoinAnimationEvents::FindParts() {
    if (!_animator) _animator = GetComponent<engine::Animator>();
    if (!_childTransform) _childTransform = transform().Find(ChildName);
}

void CoinAnimationEvents::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.functionName == FlightStartEvent) OnFlightStart();
    else if (event.functionName == FlightEndEvent) OnFlightEnd();
}

void CoinAnimationEvents::OnFlightStart() {
    FindParts();
    if (_childTransform) SetLocalPlace(*_childTransform, {});
    _from = LocalPlace(transform());
    _flying = true;
}

void CoinAnimationEvents::OnFlightEnd() {
    // The last LateUpdate may have stopped short of the end, so the coin is put right on the
    // target before it goes.
    if (_flying && _target)
        if (std::optional<engine::Vector3> to = PlaceOver(transform(), *_target)) SetLocalPlace(transform(), *to);
    _flying = false;
    engine().Destroy(gameObject());
}

float CoinAnimationEvents::FlightProgress() const {
    if (!_animator) return 1;
    const engine::AnimatorStateInfo state = _animator->GetCurrentAnimatorStateInfo();
    if (!state.IsName(FlightState)) return 0;
    return std::clamp(state.normalizedTime, 0.0f, 1.0f);
}

void CoinAnimationEvents::LateUpdate() {
    if (!_flying || !_target) return;
    const std::optional<engine::Vector3> to = PlaceOver(transform(), *_target);
    if (!to) return;
    // Eased both ways: the coin lifts off gently and settles into the counter.
    const float t = FlightProgress();
    // Smoothstep: t = 0.25 gives about 0.16 and t = 0.5 gives 0.5, with zero speed at both ends.
    const float eased = t * t * (3 - 2 * t);
    SetLocalPlace(transform(), _from + (*to - _from) * eased);
}

}  // namespace orders
