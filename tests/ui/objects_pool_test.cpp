/*
 * Checks a pool that keeps idle copies of template objects by id and hands them out again.
 * MakePool sets the configuration inside a build scope, and the pool makes its inactive copies as
 * it wakes, under one container for each id. SpawnObject takes the copy that has been idle
 * longest, or makes one more when none is left, then places and activates it. ReturnToPool
 * switches it off and puts it at the back of the queue. The PoolObject on a copy records its pool
 * id and whether it is idle.
 */
#include "ui/objects_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"

namespace {

using BaseModule::ObjectsPool;
using BaseModule::PoolObject;
using engine::GameObject;
using engine::Vector3;

// Records the lifecycle calls of a pooled copy.
class Probe : public engine::ComponentOf<Probe> {
public:
    // Copied from the template along with the component, so the copies write into the list set
    // there. Null means nothing is recorded.
    std::vector<std::string>* calls = nullptr;
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void OnDisable() override { Record("OnDisable"); }

private:
    void Record(const char* what) {
        if (calls) calls->push_back(what);
    }
};

// No template here carries it, so a typed spawn that asks for it has to fail.
class Coin : public engine::ComponentOf<Coin> {};

class ObjectsPoolTest : public WithEngine {
protected:
    ObjectsPool& MakePool(std::vector<ObjectsPool::Pool> pools) {
        // The pool wakes when this scope ends on return, so Pools has to be filled before that.
        auto scope = e->BeginBuild();
        auto& pool = e->CreateObject("Pool").AddComponent<ObjectsPool>();
        pool.Pools = std::move(pools);
        return pool;
    }
    GameObject& Template(const char* name) {
        GameObject& t = e->CreateTemplate(name);
        // Gives typed spawns a component to find on every copy.
        t.AddComponent<Probe>();
        return t;
    }

    std::vector<std::string> calls;  // outlives the engine, which is torn down first
};

TEST_F(ObjectsPoolTest, StartMakesTheConfiguredIdleCopiesUnderOneContainerPerPool) {
    GameObject& coin = Template("Coin");
    GameObject& key = Template("Key");
    // Each entry is an id, a template and a number of idle copies. Id 9 shares the Coin template
    // with id 3 and has size 0, yet it still gets a container.
    ObjectsPool& pool = MakePool({{3, &coin, 2}, {7, &key, 1}, {9, &coin, 0}});

    ASSERT_EQ(ObjectsPool::Instance.get(), &pool);
    for (auto [id, size] : {std::pair{3, 2}, {7, 1}, {9, 0}}) {
        GameObject* container = pool.Container(id);
        ASSERT_NE(container, nullptr) << id;
        EXPECT_EQ(container->name, std::to_string(id) + " pool");
        EXPECT_EQ(container->transform().parent(), &pool.transform());
        EXPECT_EQ(container->transform().childCount(), size);
        EXPECT_EQ(pool.IdleCount(id), size);
        for (int i = 0; i < size; ++i) {
            GameObject& copy = container->transform().GetChild(i).gameObject();
            EXPECT_FALSE(copy.activeSelf());
            auto* marker = copy.GetComponent<PoolObject>();
            ASSERT_NE(marker, nullptr);
            EXPECT_TRUE(marker->inPool);
            EXPECT_EQ(marker->poolId, id);
        }
    }
}

TEST_F(ObjectsPoolTest, SpawningPastTheSizeGrowsByOneAndAllReturnToTheQueue) {
    GameObject& coin = Template("Coin");
    ObjectsPool& pool = MakePool({{1, &coin, 2}});
    std::vector<GameObject*> spawned;
    // The pool holds two copies, so the third spawn finds the queue empty and has to make another.
    for (int i = 0; i < 3; ++i) spawned.push_back(pool.SpawnObject(1, {float(i), 0, 0}, {}));
    for (GameObject* go : spawned) ASSERT_NE(go, nullptr);
    EXPECT_NE(spawned[2], spawned[0]);
    EXPECT_NE(spawned[2], spawned[1]);
    EXPECT_EQ(pool.IdleCount(1), 0);
    // Copies in use stay under the container, so it counts all three although none is idle.
    EXPECT_EQ(pool.Container(1)->transform().childCount(), 3);

    for (GameObject* go : spawned) pool.ReturnToPool(go);
    EXPECT_EQ(pool.IdleCount(1), 3);
    EXPECT_EQ(Logged(engine::LogLevel::Warning, ""), 0);
    // First in, first out: the oldest idle copy comes next.
    EXPECT_EQ(pool.SpawnObject(1, {}, {}), spawned[0]);
}

TEST_F(ObjectsPoolTest, SpawnPlacesActivatesAndKeepsTheCopyUnderItsContainer) {
    GameObject& coin = Template("Coin");
    ObjectsPool& pool = MakePool({{1, &coin, 1}});
    // The third argument holds angles in degrees: 90 about y makes the copy face along +x, as
    // checked below.
    GameObject* go = pool.SpawnObject(1, {1, 2, 3}, {0, 90, 0});
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->activeInHierarchy());
    EXPECT_FALSE(go->GetComponent<PoolObject>()->inPool);
    EXPECT_EQ(go->transform().parent(), &pool.Container(1)->transform());
    // Compared with a small tolerance, since the transform arithmetic may round.
    EXPECT_LT((go->transform().position() - Vector3{1, 2, 3}).Magnitude(), 1e-5f);
    EXPECT_LT((go->transform().forward() - Vector3{1, 0, 0}).Magnitude(), 1e-5f);
}

TEST_F(ObjectsPoolTest, CopiesWakeOnceAndAreEnabledAndDisabledAsTheyComeAndGo) {
    GameObject& coin = Template("Coin");
    // Set before the pool is made, so that the copy's first calls are recorded too.
    coin.GetComponent<Probe>()->calls = &calls;
    ObjectsPool& pool = MakePool({{1, &coin, 1}});
    // A new copy is active for a moment: it wakes, is enabled, and is then disabled to wait in the
    // pool. One Awake in the list also shows that the template itself does not wake.
    EXPECT_EQ(calls, (std::vector<std::string>{"Awake", "OnEnable", "OnDisable"}));
    // Leaves just the calls of the spawning and returning below. No Awake may come among them,
    // since the same copy is used again.
    calls.clear();
    GameObject* go = pool.SpawnObject(1, {}, {});
    pool.ReturnToPool(go);
    pool.SpawnObject(1, {}, {});
    EXPECT_EQ(calls, (std::vector<std::string>{"OnEnable", "OnDisable", "OnEnable"}));
}

TEST_F(ObjectsPoolTest, ReturningTwiceOrAForeignObjectOnlyWarns) {
    GameObject& coin = Template("Coin");
    ObjectsPool& pool = MakePool({{1, &coin, 1}});
    GameObject* go = pool.SpawnObject(1, {}, {});
    pool.ReturnToPool(go);
    // A second return must not queue the copy twice, or two later spawns would hand out the same
    // object.
    pool.ReturnToPool(go);
    EXPECT_EQ(pool.IdleCount(1), 1);
    pool.ReturnToPool(&e->CreateObject("stranger"));
    pool.ReturnToPool(nullptr);
    // The three bad returns above give this message twice in all.
    EXPECT_EQ(Logged(engine::LogLevel::Warning, "Can`t return non PoolObject to pool"), 2);
    EXPECT_EQ(pool.IdleCount(1), 1);
}

TEST_F(ObjectsPoolTest, UnknownIdsAreErrorsNamingTheId) {
    GameObject& coin = Template("Coin");
    ObjectsPool& pool = MakePool({{1, &coin, 1}});
    EXPECT_EQ(pool.SpawnObject(42, {}, {}), nullptr);
    // The typed spawn must refuse an unknown id just as the plain one does, with null and the same
    // error.
    EXPECT_EQ(pool.SpawnObject<Probe>(43, {}, {}), nullptr);
    EXPECT_EQ(Logged(engine::LogLevel::Error, "Problem with spawn object. Pool with type 42 not inited"), 1);
    EXPECT_EQ(Logged(engine::LogLevel::Error, "Problem with spawn object. Pool with type 43 not inited"), 1);
    pool.GrowPool(5);
    EXPECT_EQ(Logged(engine::LogLevel::Error, "Problem with grow pool. Pool with type 5 not inited"), 1);
}

TEST_F(ObjectsPoolTest, TypedSpawnMovesUnderTheParentAndGivesTheComponent) {
    GameObject& coin = Template("Coin");
    ObjectsPool& pool = MakePool({{1, &coin, 1}});
    GameObject& holder = e->CreateObject("holder");
    // Moved away from the origin so that world and local positions differ. The spawn position is a
    // world position: the copy must end at x = 1, while taking it as local to the holder would
    // give 11.
    holder.transform().localPosition = {10, 0, 0};

    Probe* probe = pool.SpawnObject<Probe>(1, {1, 0, 0}, {}, &holder.transform());
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->transform().parent(), &holder.transform());
    EXPECT_LT((probe->transform().position() - Vector3{1, 0, 0}).Magnitude(), 1e-5f);
    EXPECT_TRUE(probe->gameObject().activeInHierarchy());
    EXPECT_FALSE(probe->GetComponent<PoolObject>()->inPool);

    pool.ReturnToPool(&probe->gameObject());
    // Returning brings the copy back from the holder to its container. The probe pointer stays
    // usable, because the copy is not destroyed.
    EXPECT_EQ(probe->transform().parent(), &pool.Container(1)->transform());
}

TEST_F(ObjectsPoolTest, TypedSpawnWithoutThatComponentLeavesTheCopyIdle) {
    GameObject& coin = Template("Coin");
    ObjectsPool& pool = MakePool({{1, &coin, 1}});
    // A failed typed spawn must not use up a copy: the idle count stays 1, and the next spawn,
    // asking for Probe, succeeds.
    EXPECT_EQ(pool.SpawnObject<Coin>(1, {}, {}), nullptr);
    EXPECT_EQ(pool.IdleCount(1), 1);
    EXPECT_NE(pool.SpawnObject<Probe>(1, {}, {}), nullptr);
}

TEST_F(ObjectsPoolTest, CopiesDestroyedWhileIdleAreReplaced) {
    GameObject& coin = Template("Coin");
    ObjectsPool& pool = MakePool({{1, &coin, 1}});
    // Destroys the idle copy without telling the pool, which must then give a live object and not
    // the dead one.
    e->DestroyImmediate(pool.Container(1)->transform().GetChild(0).gameObject());
    GameObject* go = pool.SpawnObject(1, {}, {});
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->alive());
}

TEST_F(ObjectsPoolTest, FirstPoolIsKeptAcrossLoadsAndALaterOneDestroysItself) {
    GameObject& coin = Template("Coin");
    // The pool makes its copies from the template, so the template has to outlive the screen
    // change as well.
    e->DontDestroyOnLoad(coin);
    e->RegisterScreen("Next", [](engine::Engine&) {});
    ObjectsPool& first = MakePool({{1, &coin, 1}});
    // Held as a Ref, since the second pool is gone after the frame and a plain reference could not
    // be asked.
    engine::Ref<ObjectsPool> second = &MakePool({{2, &coin, 3}});
    Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(ObjectsPool::Instance.get(), &first);

    e->LoadScreen("Next");
    Frame();
    ASSERT_TRUE(ObjectsPool::Instance);
    // Spawning after the load shows that the pool still has something to hand out, not just that
    // its instance remains.
    EXPECT_NE(first.SpawnObject(1, {}, {}), nullptr);
}

TEST_F(ObjectsPoolTest, AnIdConfiguredTwiceUsesTheFirstEntry) {
    GameObject& coin = Template("Coin");
    GameObject& key = Template("Key");
    // The second entry for id 1 is left out completely: one idle Coin, and none of the four Key
    // copies.
    ObjectsPool& pool = MakePool({{1, &coin, 1}, {1, &key, 4}});
    EXPECT_EQ(pool.IdleCount(1), 1);
    EXPECT_EQ(Logged(engine::LogLevel::Error, "Pool with type 1 is configured twice"), 1);
    // A copy is named after its template, so the name shows which entry was used.
    EXPECT_EQ(pool.SpawnObject(1, {}, {})->name, "Coin(Clone)");
}

}  // namespace
