// Process-local values: a reset puts back what each was declared with, in
// construction order, and leaves alone a value built during the reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/platform/core/probe.h"

using namespace engine;

namespace {

struct Holder : ComponentOf<Holder> {};

// Records the order in which resets rebuild values.
std::vector<std::string>& Rebuilt() {
    static std::vector<std::string> order;
    return order;
}

// Notes its name in Rebuilt() whenever it is built from its declaration.
struct Tracer {
    std::string name;
    explicit Tracer(std::string n) : name(std::move(n)) { Rebuilt().push_back(name); }
};

}  // namespace

TEST(ProcessLocal, ResetRestoresTheDeclaredValueOfEachKind) {
    ProcessLocal<int> index{-1};
    ProcessLocal<bool> good{true};
    ProcessLocal<float> limit{5.0f};
    ProcessLocal<std::string> key{"initial"};
    ProcessLocal<std::vector<int>> list{3, 7};  // three sevens
    ProcessLocal<std::unique_ptr<int>> record;
    ProcessLocal<Event<int>> changed;
    ProcessLocal<Ref<Holder>> instance;

    Engine e;
    Holder& holder = e.CreateObject("h").AddComponent<Holder>();
    index = 4;
    ++index;
    good = false;
    limit += 1.5f;
    key = "changed";
    list->push_back(1);
    record = std::make_unique<int>(9);
    int heard = 0;
    changed->Subscribe([&](int v) { heard += v; });
    instance = &holder;
    ASSERT_EQ(index, 5);
    ASSERT_TRUE(instance);
    ASSERT_EQ(instance.get(), &holder);

    ProcessState::ResetAll();

    EXPECT_EQ(index, -1);
    EXPECT_TRUE(good);
    EXPECT_FLOAT_EQ(limit, 5.0f);
    EXPECT_EQ(key.get(), "initial");
    EXPECT_EQ(list.get(), (std::vector<int>{7, 7, 7}));
    EXPECT_EQ(record.get(), nullptr);
    EXPECT_FALSE(changed->HasHandlers());
    changed->Invoke(1);
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(instance);
    EXPECT_TRUE(Ref<Holder>(&holder)) << "a reset drops the reference, not the object";
}

TEST(ProcessLocal, ReadsAndWritesLikeItsValue) {
    ProcessLocal<int> n{2};
    const int doubled = n * 2;
    EXPECT_EQ(doubled, 4);
    EXPECT_EQ(n++, 2);
    EXPECT_EQ(n, 3);
    n -= 3;
    EXPECT_TRUE(n == 0);
    int& alias = n;  // call sites that take the value by reference see the same value
    alias = 8;
    EXPECT_EQ(n.get(), 8);

    Engine e;
    Holder& holder = e.CreateObject("h").AddComponent<Holder>();
    ProcessLocal<Ref<Holder>> instance;
    EXPECT_TRUE(!instance);
    instance = &holder;
    EXPECT_TRUE(instance == &holder);
    EXPECT_EQ(&instance->gameObject(), &holder.gameObject()) << "-> reaches through the handle";
    e.Destroy(holder.gameObject());
    e.Step(0.02f);
    EXPECT_FALSE(instance) << "still a weak reference";
}

TEST(ProcessLocal, ResetsInConstructionOrderAndDefersValuesBuiltMeanwhile) {
    // Each time it is built, the spawner makes one more process-local value,
    // as a reset that rebuilds a lazily created record does.
    std::vector<std::unique_ptr<ProcessLocal<Tracer>>> spawned;
    struct Spawner {
        explicit Spawner(std::vector<std::unique_ptr<ProcessLocal<Tracer>>>* into) {
            into->push_back(std::make_unique<ProcessLocal<Tracer>>("spawn" + std::to_string(into->size() + 1)));
        }
    };
    Rebuilt().clear();
    ProcessLocal<Tracer> first{"first"};
    ProcessLocal<Spawner> spawner{&spawned};
    ProcessLocal<Tracer> second{"second"};
    EXPECT_EQ(Rebuilt(), (std::vector<std::string>{"first", "spawn1", "second"}));

    Rebuilt().clear();
    ProcessState::ResetAll();
    // spawn1 registered while the spawner was being built, so before second;
    // spawn2 was built by this reset and holds its initial value already.
    EXPECT_EQ(Rebuilt(), (std::vector<std::string>{"first", "spawn2", "spawn1", "second"}));

    Rebuilt().clear();
    ProcessState::ResetAll();
    EXPECT_EQ(Rebuilt(), (std::vector<std::string>{"first", "spawn3", "spawn1", "second", "spawn2"}));
}

TEST(ProcessLocal, AValueDestroyedDuringAResetIsSkipped) {
    // A record held by a process-local pointer owns a process-local value of
    // its own; resetting the pointer destroys that value in mid-reset.
    struct Record {
        ProcessLocal<Tracer> inner{"inner"};
    };
    ProcessLocal<std::unique_ptr<Record>> record;
    record = std::make_unique<Record>();
    ProcessLocal<Tracer> after{"after"};
    Rebuilt().clear();
    ProcessState::ResetAll();
    EXPECT_EQ(record.get(), nullptr);
    EXPECT_EQ(Rebuilt(), (std::vector<std::string>{"after"}));
    Rebuilt().clear();
    ProcessState::ResetAll();
    EXPECT_EQ(Rebuilt(), (std::vector<std::string>{"after"}));
}

TEST(ProcessLocal, AnIdFromBeforeAResetDoesNotUnsubscribeAHandlerAddedAfterIt) {
    static ProcessLocal<Event<>> changed;
    const int oldId = changed->Subscribe([] {});
    ProcessState::ResetAll();
    int calls = 0;
    changed->Subscribe([&] { ++calls; });
    changed->Unsubscribe(oldId);  // a subscriber of the old process leaving late
    changed->Invoke();
    EXPECT_EQ(calls, 1);
    ProcessState::ResetAll();
}
