// The physics world: registration of colliders and bodies, bringing Bullet
// in line with the scene, and the fixed step.
#include <BulletCollision/Gimpact/btGImpactCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/physics/world_impl.h"

namespace engine {

using namespace physics_detail;

namespace {

// A pose read back from a transform differs from the one written by rounding
// only; anything beyond these is a move by game code.
constexpr float kMovedDistance = 1e-5f;
constexpr float kMovedRotation = 1e-6f;  // 1 - |dot| of the quaternions

bool Moved(Vector3 p, Quaternion r, Vector3 writtenP, Quaternion writtenR) {
    if ((p - writtenP).SqrMagnitude() > kMovedDistance * kMovedDistance) return true;
    const float dot = std::fabs(r.x * writtenR.x + r.y * writtenR.y + r.z * writtenR.z + r.w * writtenR.w);
    return 1.0f - dot > kMovedRotation;
}

// Bullet damps by a fraction per second; drag is a rate (dv/dt = -drag * v).
float DampingOf(float drag) { return drag > 0 ? std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f) : 0.0f; }

Rigidbody* SimulatingBodyOf(const Collider& collider) {
    Rigidbody* rb = collider.attachedRigidbody();
    if (!rb || rb->isKinematic || collider.isTrigger) return nullptr;
    if (&rb->gameObject() != &collider.gameObject()) return nullptr;
    return rb;
}

}  // namespace

// ---- construction ----

PhysicsWorld::Impl::Impl(PhysicsWorld& physicsWorld)
    : owner(physicsWorld),
      dispatcher(&configuration),
      world(&dispatcher, &broadphase, &solver, &configuration) {
    btGImpactCollisionAlgorithm::registerAlgorithm(&dispatcher);
    // Queries (contactTest) look up closest-point algorithms, which the call
    // above does not register for moving meshes.
    static btGImpactCollisionAlgorithm::CreateFunc closestPoints;
    for (int i = 0; i < MAX_BROADPHASE_COLLISION_TYPES; ++i) {
        dispatcher.registerClosestPointsCreateFunc(GIMPACT_SHAPE_PROXYTYPE, i, &closestPoints);
        dispatcher.registerClosestPointsCreateFunc(i, GIMPACT_SHAPE_PROXYTYPE, &closestPoints);
    }
    world.setGravity(ToBt(appliedGravity));
}

PhysicsWorld::Impl::~Impl() {
    for (auto& body : bodies) DestroySimulatedBody(*body);
    for (auto& state : colliders) {
        RemoveOwnObject(*state);
        if (state->ref) state->collider->state_ = nullptr;
    }
    for (auto& body : bodies)
        if (body->ref) body->rigidbody->state_ = nullptr;
}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this)) {
    Physics::RegisterLayers();
    stepHook_ = engine_.AddPhaseHook(FramePhase::AfterFixedUpdate, [this] { Simulate(engine_.fixedDeltaTime); });
    pointerHook_ = engine_.AddPhaseHook(FramePhase::BeforeUpdate, [this] { UpdatePointer(); });
}

PhysicsWorld::~PhysicsWorld() {
    engine_.RemovePhaseHook(stepHook_);
    engine_.RemovePhaseHook(pointerHook_);
}

// ---- registration ----

ColliderState* PhysicsWorld::Impl::Find(const Collider& collider) const {
    for (const auto& state : colliders)
        if (state->collider == &collider) return state.get();
    return nullptr;
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.state_) return;
    auto state = std::make_unique<ColliderState>();
    state->collider = &collider;
    state->ref = Ref<Collider>(&collider);
    state->id = ++impl_->lastColliderId;
    collider.state_ = state.get();
    impl_->colliders.push_back(std::move(state));
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderState* state = collider.state_;
    if (!state) return;
    impl_->EndPairsOf(*state);
    if (impl_->pressed.get() == &collider) impl_->pressed.Reset();
    impl_->RemoveOwnObject(*state);
    impl_->DetachFromBody(*state);
    collider.state_ = nullptr;
    std::erase_if(impl_->colliders, [state](const auto& s) { return s.get() == state; });
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.state_) return;
    auto state = std::make_unique<BodyState>();
    state->rigidbody = &body;
    state->ref = Ref<Rigidbody>(&body);
    body.state_ = state.get();
    impl_->bodies.push_back(std::move(state));
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    BodyState* state = body.state_;
    if (!state) return;
    if (state->body) {
        body.velocity_ = FromBt(state->body->getLinearVelocity());
        body.angularVelocity_ = FromBt(state->body->getAngularVelocity());
    }
    impl_->DestroySimulatedBody(*state);
    body.state_ = nullptr;
    std::erase_if(impl_->bodies, [state](const auto& b) { return b.get() == state; });
}

int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(std::count_if(impl_->bodies.begin(), impl_->bodies.end(),
                                          [](const auto& b) { return b->body != nullptr; }));
}

int PhysicsWorld::shapeBuilds(const Collider& collider) const {
    const ColliderState* state = impl_->Find(collider);
    return state ? state->builds : 0;
}

// ---- placement ----

void PhysicsWorld::Impl::RemoveOwnObject(ColliderState& state) {
    if (!state.object) return;
    world.removeCollisionObject(state.object.get());
    state.object.reset();
}

void PhysicsWorld::Impl::DetachFromBody(ColliderState& state) {
    BodyState* body = state.body;
    if (!body) return;
    // The compound still points at this collider's shape: take the body out
    // of the world until SyncBody makes a new compound.
    if (body->body && body->body->isInWorld()) world.removeRigidBody(body->body.get());
    for (ColliderState* child : body->children) {
        child->body = nullptr;
        child->childIndex = -1;
    }
    body->children.clear();
    body->childBuilds.clear();
}

void PhysicsWorld::Impl::PlaceOwnObject(ColliderState& state, bool rebuilt) {
    Collider& collider = *state.collider;
    if (state.shape.kind == ShapeKind::None) {
        RemoveOwnObject(state);
        return;
    }
    const bool trigger = collider.isTrigger;
    if (state.object && (rebuilt || trigger != state.objectTrigger)) RemoveOwnObject(state);

    const Transform& t = collider.transform();
    const Quaternion rotation = t.rotation();
    const btTransform pose = Pose(t.position() + rotation * state.shape.offset, rotation);
    if (!state.object) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(state.shape.shape.get());
        object->setWorldTransform(pose);
        object->setInterpolationWorldTransform(pose);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object->setCollisionFlags(flags);
        object->setUserPointer(&state);
        object->setUserIndex(kColliderRecord);
        world.addCollisionObject(object.get(), trigger ? kTriggerGroup : kStaticGroup, trigger ? 0 : kDynamicGroup);
        state.object = std::move(object);
        state.objectTrigger = trigger;
        return;
    }
    if (!(state.object->getWorldTransform() == pose)) {
        state.object->setWorldTransform(pose);
        state.object->setInterpolationWorldTransform(pose);
        world.updateSingleAabb(state.object.get());
    }
}

void PhysicsWorld::Impl::DestroySimulatedBody(BodyState& body) {
    if (body.body && body.body->isInWorld()) world.removeRigidBody(body.body.get());
    for (ColliderState* child : body.children) {
        child->body = nullptr;
        child->childIndex = -1;
    }
    body.children.clear();
    body.childBuilds.clear();
    body.body.reset();
    body.compound.reset();
}

void PhysicsWorld::Impl::SyncBody(BodyState& state, std::vector<ColliderState*> members) {
    Rigidbody& rb = *state.rigidbody;
    if (rb.isKinematic) {
        DestroySimulatedBody(state);
        return;
    }
    Transform& t = rb.transform();
    std::vector<std::uint64_t> builds;
    builds.reserve(members.size());
    for (ColliderState* member : members) builds.push_back(static_cast<std::uint64_t>(member->builds));
    const bool same = state.body && state.body->isInWorld() && members == state.children && builds == state.childBuilds;

    if (!same) {
        Vector3 velocity = rb.velocity_, angular = rb.angularVelocity_;
        if (state.body) {
            velocity = FromBt(state.body->getLinearVelocity());
            angular = FromBt(state.body->getAngularVelocity());
        }
        DestroySimulatedBody(state);

        // Centre of mass: the middle of the colliders' boxes in object space.
        Bounds box;
        bool any = false;
        for (ColliderState* member : members) {
            const Bounds b = ShapeWorldBounds(member->shape, Pose(member->shape.offset, Quaternion::identity()));
            if (!any) box = b;
            else box.Encapsulate(b);
            any = true;
        }
        state.centerOfMass = any ? box.center : Vector3::zero();

        btCollisionShape* shape = nullptr;
        if (members.empty()) {
            if (!state.placeholder) state.placeholder = std::make_unique<btSphereShape>(0.05f);
            shape = state.placeholder.get();
        } else {
            state.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(members.size()));
            for (std::size_t i = 0; i < members.size(); ++i) {
                ColliderState* member = members[i];
                state.compound->addChildShape(
                    Pose(member->shape.offset - state.centerOfMass, Quaternion::identity()), member->shape.shape.get());
                member->body = &state;
                member->childIndex = static_cast<int>(i);
            }
            shape = state.compound.get();
        }
        const float mass = std::max(rb.mass, 1e-6f);
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        state.body = std::make_unique<btRigidBody>(info);
        const Quaternion rotation = t.rotation();
        const Vector3 position = t.position();
        const btTransform pose = Pose(position + rotation * state.centerOfMass, rotation);
        state.body->setWorldTransform(pose);
        state.body->setInterpolationWorldTransform(pose);
        state.body->setUserPointer(&state);
        state.body->setUserIndex(kBodyRecord);
        state.children = std::move(members);
        state.childBuilds = std::move(builds);
        state.builtMass = mass;
        state.writtenPosition = position;
        state.writtenRotation = rotation;
        // Members first so that gravity and damping below apply to the body in the world.
        world.addRigidBody(state.body.get(), kDynamicGroup, state.children.empty() ? 0 : kDynamicGroup | kStaticGroup);
        state.body->setLinearVelocity(ToBt(velocity));
        state.body->setAngularVelocity(ToBt(angular));
    } else {
        const Vector3 position = t.position();
        const Quaternion rotation = t.rotation();
        if (Moved(position, rotation, state.writtenPosition, state.writtenRotation)) {
            const btTransform pose = Pose(position + rotation * state.centerOfMass, rotation);
            state.body->setWorldTransform(pose);
            state.body->setInterpolationWorldTransform(pose);
            state.body->activate(true);
            world.updateSingleAabb(state.body.get());
            state.writtenPosition = position;
            state.writtenRotation = rotation;
        }
        const float mass = std::max(rb.mass, 1e-6f);
        if (mass != state.builtMass) {
            btVector3 inertia(0, 0, 0);
            state.body->getCollisionShape()->calculateLocalInertia(mass, inertia);
            state.body->setMassProps(mass, inertia);
            state.body->updateInertiaTensor();
            state.builtMass = mass;
        }
    }

    btRigidBody& body = *state.body;
    body.setDamping(DampingOf(rb.drag), DampingOf(rb.angularDrag));
    if (rb.useGravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(appliedGravity));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::Impl::Sync() {
    if (!(owner.gravity == appliedGravity)) {
        appliedGravity = owner.gravity;
        world.setGravity(ToBt(appliedGravity));
    }
    std::unordered_map<BodyState*, std::vector<ColliderState*>> members;
    for (auto& owned : colliders) {
        ColliderState& state = *owned;
        Collider& collider = *state.collider;
        Rigidbody* rb = SimulatingBodyOf(collider);
        BodyState* simulated = rb ? rb->state_ : nullptr;
        const ShapeKey key = ShapeKeyOf(collider, simulated != nullptr);
        bool rebuilt = false;
        if (state.builds == 0 || !(key == state.key)) {
            // Bullet holds the old shape: let go of it before it is replaced.
            RemoveOwnObject(state);
            DetachFromBody(state);
            BuildShape(collider, key, hullBuilder, state.shape);
            state.key = key;
            ++state.builds;
            rebuilt = true;
        }
        if (simulated && state.shape.kind != ShapeKind::None) {
            RemoveOwnObject(state);
            members[simulated].push_back(&state);
        } else {
            DetachFromBody(state);
            PlaceOwnObject(state, rebuilt);
        }
    }
    for (auto& body : bodies) SyncBody(*body, std::move(members[body.get()]));
}

void PhysicsWorld::Impl::WriteBack() {
    for (auto& owned : bodies) {
        BodyState& state = *owned;
        if (!state.body) continue;
        const btTransform& pose = state.body->getWorldTransform();
        const Quaternion rotation = FromBt(pose.getRotation()).Normalized();
        const Vector3 position = FromBt(pose.getOrigin()) - rotation * state.centerOfMass;
        Transform& t = state.rigidbody->transform();
        t.SetPositionAndRotation(position, rotation);
        state.writtenPosition = t.position();
        state.writtenRotation = t.rotation();
    }
}

btTransform PhysicsWorld::Impl::ShapePose(const ColliderState& state) const {
    if (state.object) return state.object->getWorldTransform();
    if (state.body && state.body->body && state.body->compound && state.childIndex >= 0)
        return state.body->body->getWorldTransform() * state.body->compound->getChildTransform(state.childIndex);
    const Transform& t = state.collider->transform();
    return Pose(t.position() + t.rotation() * state.shape.offset, t.rotation());
}

const btCollisionObject* PhysicsWorld::Impl::WorldObject(const ColliderState& state) const {
    if (state.object) return state.object.get();
    if (state.body && state.body->body) return state.body->body.get();
    return nullptr;
}

ColliderState* PhysicsWorld::Impl::Resolve(const btCollisionObject* object, int childIndex) const {
    if (!object) return nullptr;
    if (object->getUserIndex() == kColliderRecord) return static_cast<ColliderState*>(object->getUserPointer());
    if (object->getUserIndex() == kBodyRecord) {
        const auto* body = static_cast<const BodyState*>(object->getUserPointer());
        if (body->children.empty()) return nullptr;
        if (childIndex >= 0 && childIndex < static_cast<int>(body->children.size())) return body->children[childIndex];
        return body->children.front();
    }
    return nullptr;
}

bool PhysicsWorld::Impl::ProxyPasses(const btBroadphaseProxy* proxy, const QueryFilter& filter) const {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!object) return false;
    if (filter.only) return WorldObject(*filter.only) == object;
    if (object->getUserIndex() == kColliderRecord)
        return filter.Accepts(*static_cast<const ColliderState*>(object->getUserPointer())->collider);
    if (object->getUserIndex() == kBodyRecord) {
        const auto* body = static_cast<const BodyState*>(object->getUserPointer());
        return std::any_of(body->children.begin(), body->children.end(),
                           [&](const ColliderState* child) { return filter.Accepts(*child->collider); });
    }
    return false;
}

// ---- stepping ----

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

void PhysicsWorld::Simulate(float seconds) {
    Impl& impl = *impl_;
    impl.Sync();
    for (auto& owned : impl.bodies) {
        BodyState& state = *owned;
        const bool pending = !(state.pendingDeltaV == Vector3::zero()) || !(state.pendingDeltaW == Vector3::zero()) ||
                             !(state.pendingTorqueImpulse == Vector3::zero());
        if (state.body && pending) {
            state.body->setLinearVelocity(state.body->getLinearVelocity() + ToBt(state.pendingDeltaV));
            state.body->setAngularVelocity(state.body->getAngularVelocity() + ToBt(state.pendingDeltaW));
            state.body->applyTorqueImpulse(ToBt(state.pendingTorqueImpulse));
            state.body->activate(true);
        }
        state.pendingDeltaV = state.pendingDeltaW = state.pendingTorqueImpulse = Vector3::zero();
    }
    if (seconds > 0) impl.world.stepSimulation(seconds, 0);
    impl.WriteBack();
    impl.Sync();  // colliders that ride on bodies follow them before contacts are read
    impl.UpdateTriggers();
}

}  // namespace engine
