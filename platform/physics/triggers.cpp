// Trigger contacts: after each fixed step, the overlapping pairs of a
// trigger and another collider are compared with the last step's pairs.
#include <algorithm>
#include <set>

#include "platform/physics/world_impl.h"

namespace engine {

using namespace physics_detail;

namespace {

// Gathers the colliders that really overlap one trigger's object.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const PhysicsWorld::Impl& world, const btCollisionObject* self) : world(world), self(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != self && world.ProxyPasses(proxy, filter);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() >= 0) return 0;  // a near miss
        const btCollisionObjectWrapper* other = a->getCollisionObject() == self ? b : a;
        if (ColliderState* state = world.Resolve(other->getCollisionObject(), other->m_index))
            if (std::find(found.begin(), found.end(), state) == found.end()) found.push_back(state);
        return 0;
    }

    const PhysicsWorld::Impl& world;
    const btCollisionObject* self;
    QueryFilter filter;  // every layer, triggers included
    std::vector<ColliderState*> found;
};

GameObject* BodyObjectBesides(const Collider& collider) {
    Rigidbody* rb = collider.attachedRigidbody();
    return rb && &rb->gameObject() != &collider.gameObject() ? &rb->gameObject() : nullptr;
}

void Deliver(int message, Collider& to, Collider& other) {
    SendTrigger(message, to.gameObject(), BodyObjectBesides(to), other);
}

}  // namespace

void PhysicsWorld::Impl::UpdateTriggers() {
    std::map<PairKey, TriggerPair> current;
    for (auto& owned : colliders) {
        ColliderState& state = *owned;
        if (!state.object || !state.objectTrigger) continue;
        OverlapCollector collector(*this, state.object.get());
        world.contactTest(state.object.get(), collector);
        for (ColliderState* other : collector.found) {
            if (other == &state) continue;
            if (!state.collider->attachedRigidbody() && !other->collider->attachedRigidbody()) continue;
            const PairKey key = std::minmax(state.id, other->id);
            if (current.count(key)) continue;
            const bool selfFirst = state.id < other->id;
            current[key] = TriggerPair{Ref<Collider>(selfFirst ? state.collider : other->collider),
                                       Ref<Collider>(selfFirst ? other->collider : state.collider)};
        }
    }

    // Messages are gathered first: handlers may add, remove or move colliders.
    struct Message {
        int kind;
        TriggerPair pair;
    };
    std::vector<Message> messages;
    for (const auto& [key, pair] : triggerPairs)
        if (!current.count(key)) messages.push_back({kExit, pair});
    for (const auto& [key, pair] : current)
        messages.push_back({triggerPairs.count(key) ? kStay : kEnter, pair});
    triggerPairs = std::move(current);

    for (Message& m : messages) {
        if (m.pair.a && m.pair.b) Deliver(m.kind, *m.pair.a, *m.pair.b);
        if (m.pair.a && m.pair.b) Deliver(m.kind, *m.pair.b, *m.pair.a);
    }
}

void PhysicsWorld::Impl::EndPairsOf(const ColliderState& state) {
    std::vector<Ref<Collider>> others;
    for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
        if (it->first.first == state.id || it->first.second == state.id) {
            others.push_back(it->second.a.get() == state.collider ? it->second.b : it->second.a);
            it = triggerPairs.erase(it);
        } else {
            ++it;
        }
    }
    // Outside a frame the engine is shutting down: nobody is left to tell.
    if (!owner.engine().inFrame()) return;
    Ref<Collider> leaving(state.collider);
    for (Ref<Collider>& other : others)
        if (other && leaving) Deliver(kExit, *other, *leaving);
}

}  // namespace engine
