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

    void Awake() override;
};

}  // namespace cutting
