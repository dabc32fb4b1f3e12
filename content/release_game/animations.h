// Animator controllers of the game screen: the states, clips, triggers and
// events that the controllers drive by name.
#pragma once

#include <memory>

#include "platform/animator_controller.h"
#include "platform/math.h"

namespace content::release_game {

using ControllerPtr = std::shared_ptr<engine::AnimatorController>;

// Camera rig: "Hold" keeps it still, "Shake" shakes it briefly.
ControllerPtr CameraRigController();
// Stone container: "Connect" lowers the child "StoneSpawn" from `hoverY` to
// `seatY` and raises "OnObjectsConnected" when the stone sits in the ring;
// "Rotate" turns the container round and round.
ControllerPtr StoneContainerController(float hoverY, float seatY);
// A button that pulses once "Pulse" is set.
ControllerPtr PulseController();
// The praise badge: "ShowText" pops it up, fades it and raises "OnAnimationEnd".
ControllerPtr GreatTextController();
// The money gain pop-up: "ShowNewValue" floats it up and fades it.
ControllerPtr NewMoneyController();
// A coin of the coin burst: "Heap" pops its child "Coin" in; "Fly" (the
// trigger of the same name) raises "OnFlightStart", swells and shrinks the
// coin over `seconds` and raises "OnFlightEnd" as it lands.
ControllerPtr CoinFlightController(float seconds);
// The client's walk-in container: waits at `fromX`, "Walk" carries it to
// `toX` and raises "OnWalkFinished".
ControllerPtr CharacterWalkController(float fromX, float toX, float seconds);
// A client: "Walk", "Idle", "Good", "Bad" (children "Body", "Head" at
// local height `headY`, "Head/Face", "Head/FaceHappy", "Head/FaceSad").
ControllerPtr ClientController(float headY);
// Looping hint motions of a pointing hand, in canvas units.
ControllerPtr HandSwipeController(engine::Vector2 from, engine::Vector2 to, float seconds);
ControllerPtr HandRubController(engine::Vector2 centre, float radius, float seconds);
// An endless turn back and forth about y, `degrees` each way.
ControllerPtr SwayController(float degrees, float seconds);
// A gentle endless scale pulse (current-step mark, badges).
ControllerPtr BreatheController(float amount, float seconds);
// The grinder's sparks: "Idle", and "Grinding_Anim" that stretches them in x.
ControllerPtr SparksController();
// A key on the polishing table: "Lying" turns and bobs it at `from`;
// "FlyToHUD" lifts it, flies it to `to` (local position) over `seconds`,
// shrinking, and raises "OnKeyReachedHUD" there.
ControllerPtr KeyFlyController(engine::Vector3 from, engine::Vector3 to, float seconds);
// A chest's opening puff: plays once when shown (grows, turns, fades) and
// raises "OnPoofAnimationEnd".
ControllerPtr PoofController(float seconds);
// The decoration insert of a complex order (on the controller's object):
// "Start" turns the child "Stage/DecorationContainer" in and raises
// "OnDecorInitialRotationEnd"; "Connect" drops "Stage/StoneAnchor/StoneContainer"
// from `hoverY` into its slot (scale `hoverScale` to `seatScale`) and raises
// "OnDecorAndStoneConnected"; "ZoomOut" bounces the decoration. Integer
// parameters "Stones", "Slot", "DecorType".
ControllerPtr DecorInsertController(float hoverY, float hoverScale, float seatScale);

}  // namespace content::release_game
