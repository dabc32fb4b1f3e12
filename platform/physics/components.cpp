// Collider and Rigidbody components, hit accessors and the static query
// front of Physics.
#include <cmath>

#include "platform/mesh_renderer.h"
#include "platform/physics/world_impl.h"

namespace engine {

using namespace physics_detail;

namespace {

// The game's layers exist from the start, like project settings.
const bool layersRegistered = (Physics::RegisterLayers(), true);

}  // namespace

void Physics::RegisterLayers() { LayerMask::Register("StoneCutCollider"); }

// ---- Collider ----

Collider::~Collider() = default;

Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = &transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    PhysicsWorld* world = engine().FindService<PhysicsWorld>();
    if (!world || !state_) return Bounds(transform().position(), Vector3::zero());
    return world->ColliderBounds(*this);
}

bool Collider::Raycast(Ray ray, RaycastHit& hit, float maxDistance) const {
    PhysicsWorld* world = engine().FindService<PhysicsWorld>();
    return world && state_ && world->RaycastCollider(*this, ray, hit, maxDistance);
}

void Collider::OnEnable() { engine().GetService<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
    if (PhysicsWorld* world = engine().FindService<PhysicsWorld>()) world->RemoveCollider(*this);
}

void MeshCollider::Awake() {
    if (!sharedMesh)
        if (MeshFilter* filter = GetComponent<MeshFilter>()) sharedMesh = filter->mesh;
}

// ---- Rigidbody ----

Rigidbody::Rigidbody(const Rigidbody& other)
    : ComponentOf<Rigidbody>(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()) {}

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() { engine().GetService<PhysicsWorld>().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = engine().FindService<PhysicsWorld>()) world->RemoveBody(*this);
}

Vector3 Rigidbody::velocity() const {
    return state_ && state_->body ? FromBt(state_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
    velocity_ = v;
    if (state_ && state_->body) {
        state_->body->setLinearVelocity(ToBt(v));
        state_->body->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    return state_ && state_->body ? FromBt(state_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    angularVelocity_ = w;
    if (state_ && state_->body) {
        state_->body->setAngularVelocity(ToBt(w));
        state_->body->activate(true);
    }
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (state_ && state_->body) return FromBt(state_->body->getCenterOfMassPosition());
    return transform().position();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!state_ || isKinematic) return;
    const float dt = engine().fixedDeltaTime;
    const float m = std::max(mass, 1e-6f);
    switch (mode) {
    case ForceMode::Force: state_->pendingDeltaV += force * (dt / m); break;
    case ForceMode::Acceleration: state_->pendingDeltaV += force * dt; break;
    case ForceMode::Impulse: state_->pendingDeltaV += force / m; break;
    case ForceMode::VelocityChange: state_->pendingDeltaV += force; break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!state_ || isKinematic) return;
    const float dt = engine().fixedDeltaTime;
    switch (mode) {
    case ForceMode::Force: state_->pendingTorqueImpulse += torque * dt; break;
    case ForceMode::Impulse: state_->pendingTorqueImpulse += torque; break;
    case ForceMode::Acceleration: state_->pendingDeltaW += torque * dt; break;
    case ForceMode::VelocityChange: state_->pendingDeltaW += torque; break;
    }
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    const Vector3 center = worldCenterOfMass();
    const float distance = Vector3::Distance(center, explosionPosition);
    if (explosionRadius > 0 && distance > explosionRadius) return;
    const float falloff = explosionRadius > 0 ? 1.0f - distance / explosionRadius : 1.0f;
    Vector3 direction = center - (explosionPosition - Vector3::up() * upwardsModifier);
    direction = direction.Normalized();
    if (direction == Vector3::zero()) direction = Vector3::up();
    AddForce(direction * (explosionForce * falloff), mode);
}

bool Rigidbody::IsSleeping() const { return state_ && state_->body && !state_->body->isActive(); }

void Rigidbody::WakeUp() {
    if (state_ && state_->body) state_->body->activate(true);
}

// ---- RaycastHit ----

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

// ---- Physics ----

bool Physics::Raycast(Engine& engine, Ray ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return engine.GetService<PhysicsWorld>().Raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Engine& engine, Ray ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(engine, ray, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Engine& engine, Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(engine, Ray{origin, direction}, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Engine& engine, Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(engine, Ray{origin, direction}, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Engine& engine, Ray ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return engine.GetService<PhysicsWorld>().RaycastAll(ray, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(Engine& engine, Vector3 center, Vector3 halfExtents,
                                           Quaternion orientation, int layerMask, QueryTriggerInteraction triggers) {
    return engine.GetService<PhysicsWorld>().OverlapBox(center, halfExtents, orientation, layerMask, triggers);
}

bool Physics::CheckBox(Engine& engine, Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                       QueryTriggerInteraction triggers) {
    return !OverlapBox(engine, center, halfExtents, orientation, layerMask, triggers).empty();
}

void Physics::SyncTransforms(Engine& engine) { engine.GetService<PhysicsWorld>().SyncTransforms(); }

}  // namespace engine
