// Weak references, events, random numbers, the clock, layers and the log
// (the process-wide reset: process_state_test.cpp).
#include <gtest/gtest.h>

#include <set>

#include "tests/platform/core/probe.h"

using namespace engine;

namespace {

// The usual single-instance pattern: the first one made wins.
class Manager : public ComponentOf<Manager> {
public:
    // One reference for the whole process, shared by every engine in it. Being weak, it does not
    // keep the component alive and reads as empty once that is destroyed, so a later engine can
    // set it again.
    static inline Ref<Manager> Instance;
    void Awake() override {
        if (Instance && Instance.get() != this) {
            engine().Destroy(gameObject());
            // Destroy is deferred to the end of the frame, so without this return the losing
            // component would still go on to overwrite Instance.
            return;
        }
        Instance = this;
    }
};

}  // namespace

TEST(Refs, EmptyOnceTheObjectIsDestroyed) {
    Engine e;
    GameObject& go = e.CreateObject("a");
    testutil::Probe& p = go.AddComponent<testutil::Probe>();
    Ref<testutil::Probe> probe = &p;
    // A reference to a derived type converts to one of its base and still follows the same object.
    Ref<Component> asBase = probe;
    Ref<GameObject> object = &go;
    Ref<testutil::Probe> none = nullptr;
    EXPECT_TRUE(probe);
    EXPECT_EQ(probe->label, "p");
    EXPECT_TRUE(asBase == probe);
    EXPECT_FALSE(none);
    EXPECT_TRUE(none == nullptr);

    e.Destroy(go);
    EXPECT_TRUE(probe) << "alive until the end of the frame";
    e.Step(0.01f);
    EXPECT_FALSE(probe);
    EXPECT_FALSE(asBase);
    EXPECT_FALSE(object);
    EXPECT_EQ(probe.get(), nullptr);
    EXPECT_TRUE(probe == nullptr);
    EXPECT_TRUE(probe == none) << "a dead handle equals an empty one";
}

TEST(Refs, StaticInstanceFirstOneWinsAndClearsWithItsEngine) {
    {
        Engine e;
        Manager& first = e.CreateObject("m1").AddComponent<Manager>();
        e.CreateObject("m2").AddComponent<Manager>();
        // Lets the deferred destruction of m2 happen; until the frame ends both managers exist.
        e.Step(0.01f);
        EXPECT_EQ(Manager::Instance.get(), &first);
        EXPECT_EQ(e.FindObjectsOfType<Manager>().size(), 1u);
    }
    EXPECT_FALSE(Manager::Instance) << "the engine is gone, so is the instance";
    // A second engine in the same process: its Manager finds the dead reference empty and becomes
    // the instance.
    Engine again;
    Manager& fresh = again.CreateObject("m").AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance.get(), &fresh);
}

TEST(Events, HandlersMayChangeSubscriptionsDuringDispatch) {
    Event<int> ev;
    std::vector<std::string> calls;
    int second = 0, third = 0;
    // The handler captures first and third by reference. Both are assigned before Invoke runs, so
    // it sees the real ids and not the values from the time of subscribing.
    int first = ev.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        ev.Unsubscribe(first);    // itself
        ev.Unsubscribe(third);    // a later one: not called any more
        ev.Subscribe([&](int w) { calls.push_back("added " + std::to_string(w)); });
    });
    second = ev.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    third = ev.Subscribe([&](int v) { calls.push_back("third " + std::to_string(v)); });
    ev.Invoke(1);
    // The second handler still runs although the one before it unsubscribed itself, and the one
    // added during the dispatch waits for the next Invoke.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));
    calls.clear();
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"second 2", "added 2"}));
    EXPECT_EQ(ev.HandlerCount(), 2);
    (void)second;

    Event<int> copy = ev;
    EXPECT_FALSE(copy.HasHandlers()) << "copies start empty";
    ev.Clear();
    EXPECT_FALSE(ev.HasHandlers());
}

TEST(Events, ReentrantInvokeAndClearDuringDispatch) {
    Event<> ev;
    int depth = 0, calls = 0;
    ev.Subscribe([&] {
        ++calls;
        // depth is 0 only in the outermost call, so there is exactly one nested Invoke and no
        // endless recursion.
        if (depth++ == 0) ev.Invoke();
    });
    ev.Subscribe([&] {
        ++calls;
        ev.Clear();
    });
    ev.Invoke();
    EXPECT_EQ(calls, 3) << "outer first, inner first, inner second; outer second is cleared";
    EXPECT_FALSE(ev.HasHandlers());
}

TEST(RandomNumbers, SeededDrawsRepeatAndStayInRange) {
    Random a(42), b(42);
    // Equal seeds give equal sequences as long as both make the same calls. Below, only a draws,
    // so the two drift apart until Seed(7) lines them up again.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = a.Range(-3, 3);
        EXPECT_GE(v, -3);
        // The integer range leaves out its upper end: -3 to 2, six values. The float range below
        // may reach its upper end.
        EXPECT_LT(v, 3);
        seen.insert(v);
        float f = a.Range(2.0f, 4.0f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 4.0f);
        float u = a.Value();
        EXPECT_GE(u, 0.0f);
        EXPECT_LE(u, 1.0f);
        // Comparing the square saves a root and gives the same bound, as 1 squared is 1.
        EXPECT_LE(a.InsideUnitSphere().SqrMagnitude(), 1.0f);
        EXPECT_NEAR(a.OnUnitSphere().Magnitude(), 1.0f, 1e-5f);
    }
    EXPECT_EQ(seen.size(), 6u) << "every value of the range comes up";
    EXPECT_EQ(a.Range(5, 5), 5) << "empty range gives the minimum";
    EXPECT_EQ(a.Range(5, 2), 5);
    a.Seed(7);
    b.Seed(7);
    EXPECT_EQ(a.Value(), b.Value());
    EXPECT_EQ(&Random::Shared(), &Random::Shared());
}

TEST(WallClock, FixedClockMovesOnlyByHand) {
    using namespace std::chrono;
    const Clock::TimePoint t0 = sys_days{year{2024} / 3 / 1} + hours{23};
    // The first argument is UTC, the second the local offset: 23:00 UTC is 02:00 local time on the
    // next day.
    Clock::SetFixed(t0, hours{3});
    EXPECT_TRUE(Clock::IsFixed());
    EXPECT_EQ(Clock::NowUtc(), t0);
    EXPECT_EQ(Clock::NowLocal(), t0 + hours{3});
    EXPECT_EQ(Clock::LocalOffset(), seconds{3 * 3600});
    // Takes seconds with fractions: 90.5 is 90500 ms.
    Clock::Advance(90.5);
    EXPECT_EQ(Clock::NowUtc(), t0 + milliseconds{90500});
    // The clock is process-wide, so leaving it fixed would carry over into later tests.
    Clock::UseSystem();
    EXPECT_FALSE(Clock::IsFixed());
    auto drift = Clock::NowUtc() - system_clock::now();
    EXPECT_LT(std::chrono::abs(drift), seconds{1});
}

TEST(Layers, BuiltinsRegistrationAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    int cut = LayerMask::Register("StoneCutCollider");
    // Only the lower bound is checked, and the lines below use cut instead of a fixed number.
    EXPECT_GE(cut, 8);
    EXPECT_EQ(LayerMask::Register("StoneCutCollider"), cut) << "registering twice gives the same layer";
    EXPECT_EQ(LayerMask::NameToLayer("StoneCutCollider"), cut);
    EXPECT_EQ(LayerMask::LayerToName(cut), "StoneCutCollider");
    // 40 lies beyond the 32 bits of a mask; asking for its name gives an empty string, not a
    // failure.
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // An unknown name adds no bit. Its index of -1 must not reach the shift, which would be
    // undefined.
    EXPECT_EQ(LayerMask::GetMask("UI", "StoneCutCollider", "Nope"), (1 << 5) | (1 << cut));
    EXPECT_TRUE(LayerMask(LayerMask::GetMask("UI")).Contains(5));
    EXPECT_FALSE(LayerMask(LayerMask::GetMask("UI")).Contains(0));
}

TEST(Log, KeepsRecordsAndFeedsSinks) {
    Logger::ClearRecords();
    std::vector<std::string> sunk;
    // The sink logs from inside itself. If that record went back to the sinks, the call would
    // never end; as it is, three messages leave three "from a sink" records.
    int id = Logger::AddSink([&](const LogRecord& r) {
        sunk.push_back(std::string(ToString(r.level)) + " " + r.message);
        Log("from a sink");  // kept, but not fed back into the sinks
    });
    Log("hello");
    LogWarning("careful");
    LogError("broken thing");
    // The sink refers to the local sunk, so it must be removed before the test returns.
    Logger::RemoveSink(id);
    LogError("after removal");
    EXPECT_EQ(sunk, (std::vector<std::string>{"Info hello", "Warning careful", "Error broken thing"}));
    EXPECT_TRUE(Logger::Contains(LogLevel::Error, "broken"));
    EXPECT_FALSE(Logger::Contains(LogLevel::Info, "broken"));
    // "broken thing" and "after removal": records are kept even when no sink of this test is
    // listening.
    EXPECT_EQ(Logger::Count(LogLevel::Error, ""), 2);
    EXPECT_EQ(Logger::Count(LogLevel::Info, "from a sink"), 3);
    // Goes 50 past the limit, so old records must be dropped while the newest stays at the back.
    for (std::size_t i = 0; i < Logger::kMaxKept + 50; ++i) Log("flood");
    EXPECT_LE(Logger::Records().size(), Logger::kMaxKept);
    EXPECT_EQ(Logger::Records().back().message, "flood");
}
