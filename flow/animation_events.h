// Relays that turn animation events of the game screen into calls of its
// controllers. Each sits on the animated object and takes the event by its
// function name; the named method can also be called directly.
#pragma once

#include "platform/animator.h"
#include "platform/engine.h"

// On the client's walk-in container: "OnWalkFinished" tells the order screen
// that the client has arrived.
class CharacterContainerEvents : public engine::ComponentOf<CharacterContainerEvents>,
                                 public engine::IAnimationEventReceiver {
public:
    template <class V>
    void Fields(V&) {}
    static constexpr const char* WalkFinished = "OnWalkFinished";
    void OnWalkFinished();
    void OnAnimationEvent(const engine::AnimationEvent& event) override;
};

// On the stone container: "OnObjectsConnected" tells the game controller that
// the stone sits in the ring.
class StoneContainerAnimEvents : public engine::ComponentOf<StoneContainerAnimEvents>,
                                 public engine::IAnimationEventReceiver {
public:
    template <class V>
    void Fields(V&) {}
    static constexpr const char* ObjectsConnected = "OnObjectsConnected";
    void OnObjectsConnected();
    void OnAnimationEvent(const engine::AnimationEvent& event) override;
};

// On the praise text: "OnAnimationEnd" hides it.
class GreatTextEvents : public engine::ComponentOf<GreatTextEvents>, public engine::IAnimationEventReceiver {
public:
    template <class V>
    void Fields(V&) {}
    static constexpr const char* AnimationEnd = "OnAnimationEnd";
    void OnAnimationEnd();
    void OnAnimationEvent(const engine::AnimationEvent& event) override;
};
