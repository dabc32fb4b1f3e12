// The stone is turned while it is cut by the turn every falling piece gets
// (RockPartGravity::Turn): a piece's mesh is in the stone's local space, so
// only then does the piece appear exactly where it was cut. The stone's
// children (the target shape, its cut collider, effects) are turned back, so
// nothing but the rough shell itself changes on screen. When the shell is
// gone (the polish step) the turn is taken off again.
#pragma once

#include "platform/math.h"
#include "platform/transform.h"

namespace flow_scene {

// Turns `stone` by the piece's turn, keeping where its children are in the world.
void TurnStoneForCut(engine::Transform& stone);
// Takes the turn off again, keeping where its children are in the world.
void UndoStoneCutTurn(engine::Transform& stone);

// A child's local pose under the turned stone for the pose it has under an
// unturned one.
engine::Vector3 UnderTurnedStone(engine::Vector3 localPosition);
engine::Quaternion UnderTurnedStone(engine::Quaternion localRotation);

}  // namespace flow_scene
