// Physics: colliders, rigid bodies, trigger contacts and scene queries (ray
// casts, oriented-box overlaps). One PhysicsWorld per engine, made on demand;
// the implementation (platform/physics/) keeps every simulation detail out of
// this header.
//
// Shapes:
//   BoxCollider                a box (center, size) in the object's space
//   MeshCollider, convex       the convex hull of the mesh's vertices
//   MeshCollider, not convex   the triangles of the mesh; on an object that a
//                              simulated Rigidbody moves, a moving triangle
//                              mesh, otherwise a static one (queries hit only
//                              front faces unless queriesHitBackfaces is set)
// A collider follows its object's world position, rotation and scale; its
// shape is rebuilt when its settings, its object's scale or its mesh's
// version change. Every query and every fixed step first brings the world in
// line with the scene, so a query right after moving an object sees it moved.
//
// Bodies: a Rigidbody simulates the colliders on its own object (they are its
// shape); colliders on child objects and trigger colliders only follow their
// transforms. A kinematic Rigidbody is moved by its transform. Bodies are
// stepped at every fixed step (FramePhase::AfterFixedUpdate), after
// FixedUpdate, with gravity (0, -9.81, 0) by default; their objects' world
// position and rotation are written back after each step.
//
// Triggers: after each fixed step, every pair of a trigger collider and
// another collider that overlap, where at least one of the two has an
// attached Rigidbody (kinematic ones count), gets OnTriggerEnter in the first
// step, OnTriggerStay in later steps and OnTriggerExit in the first step
// without the overlap, or at once when one of the two is disabled or
// destroyed (then only the remaining side hears it). Each side's enabled
// components (and those of its attached Rigidbody's object, when that is
// another object) receive the other collider.
//
// Pointer events: before Update of each frame, a ray from Camera::main
// through the pointer (layers of the camera's culling mask except "Ignore
// Raycast") finds the collider under it. Its object's enabled components get
// OnMouseDown in the press frame; the object pressed gets OnMouseDrag every
// frame the button is held after that, OnMouseUp in the release frame, and
// OnMouseUpAsButton too when the release happens over the same collider.
//
// Layers: queries take a layer mask (bit i = layer i, see layers.h); the
// default mask of ray casts is every layer but "Ignore Raycast" (2).
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/mesh.h"

namespace engine {

class Collider;
class Rigidbody;
class PhysicsWorld;
struct RaycastHit;

namespace physics_detail {
struct ColliderState;
struct BodyState;
}  // namespace physics_detail

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

enum class ForceMode {
    Force,           // newtons, over the next fixed step (mass applies)
    Acceleration,    // m/s^2, over the next fixed step (mass ignored)
    Impulse,         // N*s, at once (mass applies)
    VelocityChange,  // m/s, at once (mass ignored)
};

// Base of the colliders. Enabled = the component is enabled on an active
// object; only enabled colliders take part.
class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}
    ~Collider() override;

    // A trigger reports contacts and is never pushed or pushes anything.
    bool isTrigger = false;

    template <class V>
    void Fields(V& v) {
        v("isTrigger", isTrigger);
    }

    // The enabled Rigidbody on this object or the nearest parent, or nullptr.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape; a zero box at the object's position
    // while the collider is not enabled or has no shape.
    Bounds bounds() const;
    // A ray cast against this collider alone (triggers included).
    bool Raycast(Ray ray, RaycastHit& hit, float maxDistance) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    physics_detail::ColliderState* state_ = nullptr;  // kept by the world while enabled
};

class BoxCollider final : public ComponentOf<BoxCollider, Collider> {
public:
    BoxCollider() = default;
    BoxCollider(Vector3 boxCenter, Vector3 boxSize) : center(boxCenter), size(boxSize) {}

    Vector3 center;             // in the object's space
    Vector3 size{1, 1, 1};      // full size in the object's space

    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("center", center);
        v("size", size);
    }
};

class MeshCollider final : public ComponentOf<MeshCollider, Collider> {
public:
    MeshCollider() = default;
    explicit MeshCollider(std::shared_ptr<Mesh> mesh, bool isConvex = false)
        : sharedMesh(std::move(mesh)), convex(isConvex) {}

    // The mesh of the shape. When none is set by the time the collider is
    // first enabled, it takes the mesh of the object's MeshFilter.
    std::shared_ptr<Mesh> sharedMesh;
    bool convex = false;

    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("sharedMesh", sharedMesh);
        v("convex", convex);
    }

    void Awake() override;
};

class Rigidbody final : public ComponentOf<Rigidbody> {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass = 1.0f;          // kilograms
    float drag = 0.0f;          // linear damping per second
    float angularDrag = 0.05f;  // angular damping per second
    bool useGravity = true;
    bool isKinematic = false;   // moved by its transform, not simulated

    template <class V>
    void Fields(V& v) {
        v("mass", mass);
        v("drag", drag);
        v("angularDrag", angularDrag);
        v("useGravity", useGravity);
        v("isKinematic", isKinematic);
    }

    Vector3 velocity() const;   // m/s, world space
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // radians/s, world space
    void SetAngularVelocity(Vector3 w);
    // World-space centre of mass: the middle of the shape's bounds.
    Vector3 worldCenterOfMass() const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // A push away from `explosionPosition`, falling off linearly to zero at
    // `explosionRadius` (a radius of 0 or less: no fall-off), applied at the
    // body's centre of mass; `upwardsModifier` lowers the apparent origin
    // by that many units, lifting the push.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    physics_detail::BodyState* state_ = nullptr;  // kept by the world while enabled
    // Velocities while the body is not in the world; handed over when it joins.
    Vector3 velocity_, angularVelocity_;
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;               // world space
    Vector3 normal;              // world space, facing the ray
    float distance = 0;          // from the ray origin
    // For mesh colliders: the hit triangle (index into the mesh's triangles
    // of all submeshes, three indices each), the barycentric coordinate of
    // the point in it and the mesh texture coordinate there; -1 and zero
    // otherwise.
    int triangleIndex = -1;
    Vector3 barycentricCoordinate;
    Vector2 textureCoord;

    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Registers the game's named layers ("StoneCutCollider"); safe to repeat.
    static void RegisterLayers();

    // Closest hit of `ray` within maxDistance on the layers of layerMask.
    static bool Raycast(Engine& engine, Ray ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Engine& engine, Ray ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Engine& engine, Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Engine& engine, Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray hits (the closest hit of each), nearest first.
    static std::vector<RaycastHit> RaycastAll(Engine& engine, Ray ray, float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Colliders that overlap the box (center, half extents, rotation), each
    // once. Touching without overlapping does not count.
    static std::vector<Collider*> OverlapBox(Engine& engine, Vector3 center, Vector3 halfExtents,
                                             Quaternion orientation = Quaternion::identity(),
                                             int layerMask = AllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckBox(Engine& engine, Vector3 center, Vector3 halfExtents,
                         Quaternion orientation = Quaternion::identity(), int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Brings the physics world in line with the transforms now (queries and
    // steps do this themselves).
    static void SyncTransforms(Engine& engine);
};

// The physics of one engine (Engine::GetService<PhysicsWorld>()).
class PhysicsWorld final : public EngineService {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vector3 gravity{0, -9.81f, 0};  // m/s^2
    // Defaults of the queries: whether triggers are hit (UseGlobal) and
    // whether the back faces of triangle meshes are.
    bool queriesHitTriggers = true;
    bool queriesHitBackfaces = false;

    Engine& engine() const { return engine_; }

    void SyncTransforms();
    // One simulation step of `seconds`, then trigger contacts (the fixed-step
    // hook calls this with the engine's fixed step).
    void Simulate(float seconds);

    bool Raycast(Ray ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(Ray ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                                      QueryTriggerInteraction triggers);
    bool RaycastCollider(const Collider& collider, Ray ray, RaycastHit& hit, float maxDistance);
    Bounds ColliderBounds(const Collider& collider);

    // Counts for tests and diagnostics.
    int colliderCount() const;
    int bodyCount() const;
    // Times a collider's shape was built (first build included).
    int shapeBuilds(const Collider& collider) const;

    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void UpdatePointer();

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    int stepHook_ = 0, pointerHook_ = 0;
};

}  // namespace engine
