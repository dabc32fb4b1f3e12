/*
 * Keeps inactive copies of template objects and hands them out on request. Awake creates a queue
 * and a container object for each pool id and fills the queue through GrowPool. SpawnObject takes
 * from the front of a queue, growing it when empty, and ReturnToPool adds to the back. The
 * PoolObject marker on a copy holds its pool id and an inPool flag, which has to agree with
 * whether the copy is queued.
 */
#include "ui/objects_pool.h"

#include <string>

#include "platform/engine.h"

namespace BaseModule {

namespace {

std::string Id(int id) { return std::to_string(id); }

}  // namespace

void ObjectsPool::Awake() {
    if (Instance && Instance.get() != this) {
        engine().Destroy(gameObject());
        return;
    }
    Instance = this;
    engine().DontDestroyOnLoad(gameObject());
    for (const Pool& pool : Pools) {
        if (_poolsDictionary.contains(pool.id)) {
            engine::LogError("Pool with type " + Id(pool.id) +
                             " is configured twice; the first entry is used");
            continue;
        }
        // Indexing creates the empty queue. GrowPool needs both this queue and the container
        // below, and without either it logs an error and adds nothing.
        _poolsDictionary[pool.id];
        engine::GameObject& container = engine().CreateObject(Id(pool.id) + " pool", &transform());
        _objectContainers[pool.id] = &container;
        for (int i = 0; i < pool.size; ++i) GrowPool(pool.id);
    }
}

void ObjectsPool::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

const ObjectsPool::Pool* ObjectsPool::FindPool(int objectId) const {
    // The first match wins, in line with Awake, which skips later entries with the same id.
    for (const Pool& pool : Pools)
        if (pool.id == objectId) return &pool;
    return nullptr;
}

void ObjectsPool::GrowPool(int objectId) {
    auto queue = _poolsDictionary.find(objectId);
    const Pool* pool = FindPool(objectId);
    if (queue == _poolsDictionary.end() || !pool) {
        engine::LogError("Problem with grow pool. Pool with type " + Id(objectId) + " not inited");
        return;
    }
    engine::GameObject* container = _objectContainers[objectId].get();
    if (!pool->templateObject || !container) {
        engine::LogError("Problem with grow pool. Pool with type " + Id(objectId) + " has no template");
        return;
    }
    engine::GameObject& copy = engine().Instantiate(*pool->templateObject);
    copy.SetActive(false);
    PoolObject& marker = copy.AddComponent<PoolObject>();
    marker.inPool = true;
    marker.poolId = objectId;
    copy.transform().SetParent(&container->transform());
    queue->second.push_back(&copy);
}

// Returns the front copy but leaves it queued; PopIdle removes it. The result is null when the id
// is unknown or growing added nothing.
engine::GameObject* ObjectsPool::TakeIdle(int objectId) {
    auto queue = _poolsDictionary.find(objectId);
    if (queue == _poolsDictionary.end()) {
        engine::LogError("Problem with spawn object. Pool with type " + Id(objectId) + " not inited");
        return nullptr;
    }
    auto& idle = queue->second;
    // Copies destroyed by someone else while idle are forgotten.
    while (!idle.empty() && !idle.front()) idle.pop_front();
    // Grows by one copy per request: a pool of size 2 with both copies out makes a third, which
    // joins the pool when returned.
    if (idle.empty()) GrowPool(objectId);
    return idle.empty() ? nullptr : idle.front().get();
}

// Needs a live copy at the front of the queue, which a non-null result of TakeIdle has just
// established.
void ObjectsPool::PopIdle(int objectId) {
    auto& idle = _poolsDictionary[objectId];
    engine::GameObject* copy = idle.front().get();
    idle.pop_front();
    if (auto* marker = copy->GetComponent<PoolObject>()) marker->inPool = false;
}

void ObjectsPool::Place(engine::GameObject& copy, engine::Vector3 position, engine::Vector3 rotation) {
    copy.transform().SetPositionAndRotation(position, engine::Quaternion::Euler(rotation));
}

engine::GameObject* ObjectsPool::SpawnObject(int objectId, engine::Vector3 position,
                                             engine::Vector3 rotation) {
    engine::GameObject* copy = TakeIdle(objectId);
    if (!copy) return nullptr;
    PopIdle(objectId);
    // Placed while still inactive, so the copy is never active at its previous position.
    Place(*copy, position, rotation);
    copy->SetActive(true);
    return copy;
}

void ObjectsPool::ReturnToPool(engine::GameObject* go) {
    if (!go) return;
    PoolObject* marker = go->GetComponent<PoolObject>();
    // The flag stops a second return of the same copy, which would queue it twice and let two
    // callers receive one object.
    if (!marker || marker->inPool) {
        engine::LogWarning("Can`t return non PoolObject to pool");
        return;
    }
    auto queue = _poolsDictionary.find(marker->poolId);
    // The container is looked up only once the queue is found, so indexing does not insert an
    // entry for an unknown id.
    engine::GameObject* container =
        queue == _poolsDictionary.end() ? nullptr : _objectContainers[marker->poolId].get();
    if (!container) {
        engine::LogWarning("Can`t return object to pool " + Id(marker->poolId) +
                           ": that pool is not inited here");
        return;
    }
    queue->second.push_back(go);
    go->transform().SetParent(&container->transform());
    go->SetActive(false);
    marker->inPool = true;
}

int ObjectsPool::IdleCount(int objectId) const {
    auto queue = _poolsDictionary.find(objectId);
    if (queue == _poolsDictionary.end()) return 0;
    int n = 0;
    // Destroyed copies can remain queued until TakeIdle meets them at the front, so three entries
    // with one destroyed count as 2.
    for (const auto& copy : queue->second)
        if (copy) ++n;
    return n;
}

engine::GameObject* ObjectsPool::Container(int objectId) const {
    auto it = _objectContainers.find(objectId);
    return it == _objectContainers.end() ? nullptr : it->second.get();
}

}  // namespace BaseModule
