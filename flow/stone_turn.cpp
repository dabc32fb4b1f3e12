/*
 * Rotates a stone in its own space and counter-rotates its direct children, so the children stay
 * put while the stone's own mesh turns. Nothing records whether the turn is on: a second
 * TurnStoneForCut would add another turn, so each one needs exactly one UndoStoneCutTurn.
 */
#include "flow/stone_turn.h"

#include "cutting/rock_part_gravity.h"

namespace flow_scene {

namespace {

engine::Quaternion CutTurn() { return engine::Quaternion::Euler(cutting::RockPartGravity::Turn); }

// stone := stone * turn, every child := turn^-1 * child (rotation and
// position), so stone * child stays the same.
void Apply(engine::Transform& stone, engine::Quaternion turn) {
    stone.localRotation = stone.localRotation * turn;
    const engine::Quaternion back = turn.Inverse();
    for (int i = 0; i < stone.childCount(); ++i) {
        engine::Transform& child = stone.GetChild(i);
        child.localPosition = back * child.localPosition;
        child.localRotation = back * child.localRotation;
    }
}

}  // namespace

void TurnStoneForCut(engine::Transform& stone) { Apply(stone, CutTurn()); }
void UndoStoneCutTurn(engine::Transform& stone) { Apply(stone, CutTurn().Inverse()); }

// The same counter-turn that Apply gives existing children, for a pose set while the stone is
// already turned.
engine::Vector3 UnderTurnedStone(engine::Vector3 localPosition) { return CutTurn().Inverse() * localPosition; }
engine::Quaternion UnderTurnedStone(engine::Quaternion localRotation) { return CutTurn().Inverse() * localRotation; }

}  // namespace flow_scene
