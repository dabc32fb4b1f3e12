// ColliderToMesh: when its object is created, turns the object's 2D polygon
// outline into a flat mesh for its mesh filter. The outline is first shrunk
// to 0.8 of its size toward the local origin (and kept so); the mesh lies at
// z = -0.2 with texture coordinates equal to the shrunk (x, y).
#pragma once

#include "platform/engine.h"

namespace cutting {

class ColliderToMesh : public engine::ComponentOf<ColliderToMesh> {
public:
    template <class V>
    void Fields(V&) {}
    static constexpr float OutlineScale = 0.8f;
    static constexpr float MeshDepth = -0.2f;

    void Awake() override;
};

}  // namespace cutting
