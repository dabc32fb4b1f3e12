/*
 * Matches each animation event by name and forwards it to a controller or, for the praise text,
 * deactivates the object itself; other names are ignored.
 */
#include "flow/animation_events.h"

#include "flow/game_controller.h"
#include "flow/order_screen_controller.h"

void CharacterContainerEvents::OnWalkFinished() {
    // The event can fire while no order screen exists, in which case it is dropped.
    if (OrderScreenController::Instance) OrderScreenController::Instance->OnWalkFinished();
}

void CharacterContainerEvents::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.functionName == WalkFinished) OnWalkFinished();
}

void StoneContainerAnimEvents::OnObjectsConnected() {
    if (GameController::Instance) GameController::Instance->OnStoneAndRingConnected();
}

void StoneContainerAnimEvents::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.functionName == ObjectsConnected) OnObjectsConnected();
}

// Nothing here activates the object again; whoever shows the text must do so.
void GreatTextEvents::OnAnimationEnd() { gameObject().SetActive(false); }

void GreatTextEvents::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.functionName == AnimationEnd) OnAnimationEnd();
}
