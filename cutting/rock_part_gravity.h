// RockPartGravity: makes a cut-off stone piece fall. When its object is
// created it turns the object to local Euler angles (0, 180, 0) and gives it
// a convex mesh collider (of its mesh filter's mesh) and a rigid body of
// 70 kg; gravity does the rest.
#pragma once

#include "platform/engine.h"

namespace cutting {

class RockPartGravity : public engine::ComponentOf<RockPartGravity> {
public:
    template <class V>
    void Fields(V&) {}
    static constexpr float PieceMass = 70.0f;  // kilograms
    // The falling piece's local Euler angles, in degrees. The piece's mesh is
    // in the cut stone's local space, so the stone is turned the same way
    // while it is cut (flow/stone_turn.h) and the piece shows where it was.
    static constexpr engine::Vector3 Turn{0, 180, 0};

    void Awake() override;
};

}  // namespace cutting
