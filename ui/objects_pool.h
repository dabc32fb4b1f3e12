// ObjectsPool: ready-made inactive copies of scene templates, one first-in
// first-out queue per integer id, so objects can be shown and hidden again and
// again without being made and destroyed each time. Created once (the first
// pool wins; a later one destroys itself) and kept across screen loads. Pools
// grow one copy at a time when a spawn finds the queue empty, never shrink.
#pragma once

#include <deque>
#include <map>

#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/transform.h"
#include "ui/pool_object.h"

namespace BaseModule {

class ObjectsPool : public engine::ComponentOf<ObjectsPool> {
  public:
    // One configured pool (scene setting).
    struct Pool {
        int id = 0;
        engine::Ref<engine::GameObject> templateObject;  // the object copied
        int size = 0;                                    // copies made at start

        template <class V>
        void Fields(V& v) {
            v("id", id);
            v("templateObject", templateObject);
            v("size", size);
        }
    };

    std::vector<Pool> Pools;  // scene setting

    template <class V>
    void Fields(V& v) {
        v("Pools", Pools);
    }

    static inline engine::ProcessLocal<engine::Ref<ObjectsPool>> Instance;

    void Awake() override;
    void OnDestroy() override;

    // Takes the oldest idle copy of pool `objectId`, places it at `position`
    // with `rotation` (Euler degrees), activates it and returns it; it stays
    // under its pool container. nullptr, with the error "Problem with spawn
    // object. Pool with type <id> not inited", for an id not configured.
    engine::GameObject* SpawnObject(int objectId, engine::Vector3 position, engine::Vector3 rotation);

    // As above, but gives the copy's component T and moves the copy under
    // `parent` when one is given. nullptr when the copies of that pool have no
    // T; the idle copy then stays in the pool.
    template <class T>
    T* SpawnObject(int objectId, engine::Vector3 position, engine::Vector3 rotation,
                   engine::Transform* parent = nullptr) {
        engine::GameObject* copy = TakeIdle(objectId);
        if (!copy) return nullptr;
        T* component = copy->GetComponent<T>();
        if (!component) return nullptr;
        PopIdle(objectId);
        copy->SetActive(true);
        if (parent) copy->transform().SetParent(parent);
        Place(*copy, position, rotation);
        return component;
    }

    // Puts a spawned copy back: idle, inactive, under its pool container.
    // nullptr does nothing; an object that is not a pool copy, or is already
    // idle, gives the warning "Can`t return non PoolObject to pool".
    void ReturnToPool(engine::GameObject* go);

    // Makes one more idle copy of pool `objectId`; the error "Problem with grow
    // pool. Pool with type <id> not inited" when it is not configured.
    void GrowPool(int objectId);

    // Idle copies of a pool (0 for an unknown id).
    int IdleCount(int objectId) const;
    // The container object "<id> pool" of a pool, or nullptr.
    engine::GameObject* Container(int objectId) const;

  private:
    // The oldest idle copy, left in the queue (grows the pool when empty).
    engine::GameObject* TakeIdle(int objectId);
    void PopIdle(int objectId);
    static void Place(engine::GameObject& copy, engine::Vector3 position, engine::Vector3 rotation);
    const Pool* FindPool(int objectId) const;

    std::map<int, std::deque<engine::Ref<engine::GameObject>>>
        _poolsDictionary;                                              // id -> idle copies, oldest first
    std::map<int, engine::Ref<engine::GameObject>> _objectContainers;  // id -> "<id> pool" under this object
};

}  // namespace BaseModule
