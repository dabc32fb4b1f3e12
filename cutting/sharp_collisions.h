// SharpCollisions: the grinder's contact watcher, on the grinder's trigger
// collider. HasCollision tells the cut step's fixed-step feedback (vibration,
// sparks) whether the stone touches the grinder; touching the ordered shape
// instead tells the cut step (OnReferenceCollision) and clears it.
//
// Lifetimes: HasCollision is process-wide, cleared when a watcher is created.
#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

namespace cutting {

class SharpCollisions : public engine::ComponentOf<SharpCollisions> {
public:
    template <class V>
    void Fields(V&) {}
    static inline engine::ProcessLocal<bool> HasCollision{false};

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

// CollisionPlaneCtrl: a diagnostic. Every frame it logs whether the world
// boxes of its own mesh collider and the stone's mesh collider overlap.
class CollisionPlaneCtrl : public engine::ComponentOf<CollisionPlaneCtrl> {
public:
    template <class V>
    void Fields(V&) {}
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::MeshCollider> own_, stone_;
};

}  // namespace cutting
