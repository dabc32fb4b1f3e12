// KeyController: a key lying on the polishing table (its object is tagged
// "Key"). When the level starts it shows itself only in a level that has a
// key (KeysManager::IsNeedToShowKey for the player's level) and that is not
// part of a complex order. A polishing stroke over it (the machine calls
// OnPlayerHittedKey) starts its flight to the keys counter of the HUD
// (animator trigger "FlyToHUD") and switches its collider off, so a key is
// collected once; the flight's animation ends with OnKeyReachedHUD, which
// adds the key and hides it.
//
// Lifetimes: screen.
#pragma once

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "polishing/key_hit_listener.h"

class KeyController : public engine::ComponentOf<KeyController>,
                      public KeyHitListener,
                      public engine::IAnimationEventReceiver {
public:
    static constexpr const char* FlyTrigger = "FlyToHUD";
    static constexpr const char* ReachedEvent = "OnKeyReachedHUD";

    template <class V>
    void Fields(V&) {}

    void OnPlayerHittedKey() override;
    void OnKeyReachedHUD();
    bool collected() const { return _collected; }

    void Awake() override;
    void Start() override;
    void OnAnimationEvent(const engine::AnimationEvent& event) override;

private:
    engine::Vector3 _initialPosition;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Collider> _collider;
    bool _collected = false;  // hit once: flying or counted
    bool _counted = false;    // added to the keys
};
