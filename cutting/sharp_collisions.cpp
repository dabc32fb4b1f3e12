/*
 * Trigger callbacks maintain one shared contact flag, and a separate component probes box overlap
 * each frame. Entering the stone raises the flag; entering the reference shape reports to the cut
 * receiver and lowers it. Both sides find their objects through ICutReceiver, so without a
 * receiver the enter and stay callbacks do nothing.
 */
#include "cutting/sharp_collisions.h"

#include "cutting/cut_receiver.h"
#include "platform/process_state.h"

namespace cutting {
namespace {

bool Is(const engine::Collider& other, engine::GameObject* object) { return object && &other.gameObject() == object; }

bool Overlap(const engine::Bounds& a, const engine::Bounds& b) {
    const engine::Vector3 aMin = a.min(), aMax = a.max(), bMin = b.min(), bMax = b.max();
    // Boxes overlap only if their ranges meet on all three axes; touching counts, so x ranges 0..1
    // and 1..2 meet.
    return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y && aMin.z <= bMax.z &&
           aMax.z >= bMin.z;
}

}  // namespace

void SharpCollisions::Awake() { HasCollision = false; }

void SharpCollisions::OnTriggerEnter(engine::Collider& other) {
    ICutReceiver* cut = ICutReceiver::Instance();
    if (!cut) return;
    if (Is(other, cut->GetStone())) HasCollision = true;
    if (Is(other, cut->GetStoneReference())) {
        cut->OnReferenceCollision();
        HasCollision = false;
    }
}

void SharpCollisions::OnTriggerStay(engine::Collider& other) {
    ICutReceiver* cut = ICutReceiver::Instance();
    // Lowers the flag again if the stone was entered while the reference is still being touched.
    if (cut && Is(other, cut->GetStoneReference())) HasCollision = false;
}

void SharpCollisions::OnTriggerExit(engine::Collider& other) {
    (void)other;
    HasCollision = false;
}

void CollisionPlaneCtrl::Awake() {
    own_ = GetComponent<engine::MeshCollider>();
    engine::GameObject* stone = nullptr;
    if (ICutReceiver* cut = ICutReceiver::Instance()) stone = cut->GetStone();
    // Falls back to the tag when there is no receiver or it has no stone yet.
    if (!stone) stone = engine().FindWithTag("DirtyStone");
    if (stone) stone_ = stone->GetComponent<engine::MeshCollider>();
}

void CollisionPlaneCtrl::Update() {
    if (!own_ || !stone_) return;
    const bool overlap = Overlap(own_->bounds(), stone_->bounds());
    engine::Log(std::string("CollisionPlaneCtrl: bounds intersect: ") + (overlap ? "true" : "false"));
}

}  // namespace cutting
