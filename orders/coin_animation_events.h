// CoinAnimationEvents: sits on each coin of a coin burst (CoinsSpawner) and
// answers the coin's flight animation, which raises OnFlightStart when the
// coin takes off and OnFlightEnd when it lands.
//
// Between the two the coin travels from the heap to its flight target (the
// money counter) along the flight animation's own progress, so the flight's
// length and feel stay with the animation data while the path follows the
// counter wherever the layout puts it. Without a target the coin plays its
// flight where it is.
//
// Lifetimes: one coin (destroyed by its own landing).
#pragma once

#include "platform/animator.h"
#include "platform/engine.h"

namespace orders {

class CoinAnimationEvents : public engine::ComponentOf<CoinAnimationEvents>, public engine::IAnimationEventReceiver {
public:
    static constexpr const char* ChildName = "Coin";      // the coin's picture, offset within the heap
    static constexpr const char* FlightState = "Fly";     // the animator state whose progress drives the path
    static constexpr const char* FlightStartEvent = "OnFlightStart";
    static constexpr const char* FlightEndEvent = "OnFlightEnd";

    template <class V>
    void Fields(V&) {}

    // Where the coin flies; set by the spawner when the coin is made.
    void SetFlightTarget(engine::Transform* target) { _target = target; }

    // The child "Coin" returns to the coin's own point, so every coin flies
    // from the heap's common point.
    void OnFlightStart();
    // The coin has landed: it is destroyed (at the end of the frame).
    void OnFlightEnd();
    bool flying() const { return _flying; }

    void Start() override;
    void LateUpdate() override;
    void OnAnimationEvent(const engine::AnimationEvent& event) override;

private:
    void FindParts();
    float FlightProgress() const;

    // Found when the coin starts.
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Transform> _childTransform;
    // Flight (from take-off to landing).
    engine::Ref<engine::Transform> _target;
    engine::Vector3 _from;  // the coin's place in its parent at take-off
    bool _flying = false;
};

}  // namespace orders
