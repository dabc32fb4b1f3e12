// Routines (coroutines resumed by the engine) and delayed calls.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/platform/core/probe.h"

using namespace engine;
using testutil::CallLog;
using testutil::Probe;
using Calls = std::vector<std::string>;

namespace {

// Sets a flag when the coroutine frame holding it is destroyed.
struct FrameGuard {
    // The destructor writes through this pointer, so the flag must outlive the coroutine frame.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

// Writes its updates and the steps of its routines into one shared log, each with the frame
// number, so a test can compare both order and frame in a single list. The log pointer must be set
// before anything runs, because Note and the updates use it unchecked.
class Runner : public ComponentOf<Runner> {
public:
    CallLog* log = nullptr;
    explicit Runner(CallLog* l = nullptr) : log(l) {}

    void Note(const std::string& what) { log->Add(what + "@" + std::to_string(engine().frameCount())); }
    void Update() override { log->Add("Update@" + std::to_string(engine().frameCount())); }
    void LateUpdate() override { log->Add("LateUpdate@" + std::to_string(engine().frameCount())); }

    Routine WaitSeconds(float s) {
        Note("begin");
        co_await WaitForSeconds{s};
        Note("after seconds");
    }
    // Notes "frame" in each of n successive frames; with n at 0 it ends without waiting.
    Routine WaitFrames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            Note("frame");
        }
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame{};
        Note("end of frame");
    }
    // Tells a stopped routine from a finished one. The guard lives in the coroutine frame, so
    // destroyed turns true whichever way the frame goes, while resumed turns true only if the wait
    // runs out.
    Routine Guarded(bool* destroyed, bool* resumed) {
        FrameGuard guard{destroyed};
        co_await WaitForSeconds{0.1f};
        *resumed = true;
    }
    // name is taken by value, so the frame holds its own copy across both waits.
    Routine Child(std::string name) {
        co_await NextFrame{};
        Note(name + " 1");
        co_await NextFrame{};
        Note(name + " 2");
    }
    Routine Parent() {
        Note("parent begin");
        // Suspends Parent until the child has run to its end, not just to its first wait.
        co_await Child("child");
        Note("parent after child");
        co_await Child("again");
        Note("parent end");
    }
    Routine Throws() {
        // Waits first, so the exception is thrown while Step resumes the routine and not inside
        // StartCoroutine.
        co_await NextFrame{};
        throw std::runtime_error("bad routine");
    }
    Routine Until(const bool* flag) {
        // Captures the pointer, so each check reads the flag's current value.
        co_await WaitUntil{[flag] { return *flag; }};
        Note("condition");
    }
    Routine DeactivateSelf() {
        co_await NextFrame{};
        // Stops the routine that is running this very line; its frame has to stay valid until the
        // next wait, or the Note below would use freed memory.
        gameObject().SetActive(false);
        Note("after deactivating");
        co_await NextFrame{};
        Note("never");
    }
};

}  // namespace

TEST(Routines, WaitForSecondsResumesInTheFirstFrameAtOrPastTheTime) {
    CallLog log;
    Engine e;
    Runner& r = e.CreateObject("r").AddComponent<Runner>(&log);
    e.Step(0.05f);  // frame 1, time 0.05
    log.Take();
    // Started at time 0.05, so the wait of 0.1 is due at 0.15.
    RoutineHandle h = r.StartCoroutine(r.WaitSeconds(0.1f));
    EXPECT_TRUE(h);
    EXPECT_EQ(log.Take(), (Calls{"begin@1"})) << "runs at once up to the first wait";
    e.Step(0.05f);  // time 0.10
    e.Step(0.05f);  // time 0.15
    e.Step(0.05f);
    // Frame 2 (time 0.10) is too early and frame 3 (0.15) is the first to reach the due time. The
    // routine resumes between Update and LateUpdate, and frame 4 shows that it does not run again.
    EXPECT_EQ(log.Take(), (Calls{"Update@2", "LateUpdate@2", "Update@3", "after seconds@3", "LateUpdate@3", "Update@4",
                                  "LateUpdate@4"}));
    EXPECT_FALSE(e.IsRunning(h));
    EXPECT_EQ(e.routineCount(), 0);
}

TEST(Routines, ScaledAndRealtimeWaits) {
    CallLog log;
    Engine e;
    Runner& r = e.CreateObject("r").AddComponent<Runner>(&log);
    e.timeScale = 0.5f;
    bool scaledDone = false, realDone = false;
    // These lambdas are coroutines that reach their captures through the closure object, which is
    // not copied into the frame. Keeping them as named locals keeps the closures alive over the
    // waits; a temporary would be gone after the first one.
    auto scaled = [&]() -> Routine { co_await WaitForSeconds{0.1f}; scaledDone = true; };
    auto real = [&]() -> Routine { co_await WaitForSecondsRealtime{0.1f}; realDone = true; };
    r.StartCoroutine(scaled());
    r.StartCoroutine(real());
    e.Step(0.1f);
    // At half speed a step of 0.1 moves scaled time by only 0.05, so the scaled wait needs the
    // second step while the realtime one is done after the first.
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(realDone);
    e.Step(0.1f);
    EXPECT_TRUE(scaledDone);
}

TEST(Routines, NextFrameAndEndOfFrameResumeAtTheirFramePoints) {
    CallLog log;
    Engine e;
    Runner& r = e.CreateObject("r").AddComponent<Runner>(&log);
    e.SetRenderHook([&] { log.Add("render@" + std::to_string(e.frameCount())); });
    r.StartCoroutine(r.WaitFrames(2));
    r.StartCoroutine(r.EndOfFrame());
    e.Step(0.01f);
    e.Step(0.01f);
    e.Step(0.01f);
    // Both routines start at frame 0. WaitFrames(2) resumes after Update in frames 1 and 2,
    // EndOfFrame after the render hook of frame 1, and frame 3 shows that nothing is left waiting.
    EXPECT_EQ(log.Take(), (Calls{"Update@1", "frame@1", "LateUpdate@1", "render@1", "end of frame@1", "Update@2",
                                  "frame@2", "LateUpdate@2", "render@2", "Update@3", "LateUpdate@3", "render@3"}));
}

TEST(Routines, RoutineStartedDuringUpdateWaitsForTheNextFrame) {
    CallLog log;
    Engine e;
    Runner& r = e.CreateObject("r").AddComponent<Runner>(&log);
    Probe& starter = r.gameObject().AddComponent<Probe>();
    starter.onUpdate = [&](Probe&) {
        starter.onUpdate = nullptr;
        r.StartCoroutine(r.WaitFrames(1));
    };
    e.Step(0.01f);
    e.Step(0.01f);
    // The routine begins its wait in the middle of frame 1's Update, with that frame's resume
    // point still ahead, yet "frame" first appears in frame 2.
    EXPECT_EQ(log.Take(), (Calls{"Update@1", "LateUpdate@1", "Update@2", "frame@2", "LateUpdate@2"}));
}

TEST(Routines, NestedRoutinesRunToTheirEndBeforeTheParentGoesOn) {
    CallLog log;
    Engine e;
    Runner& r = e.CreateObject("r").AddComponent<Runner>(&log);
    log.Take();
    r.StartCoroutine(r.Parent());
    for (int i = 0; i < 5; ++i) e.Step(0.01f);
    Calls notes;
    // rfind with position 0 is a prefix test; it drops the per-frame update entries and leaves
    // only the routine notes.
    for (auto& c : log.Take())
        if (c.rfind("Update", 0) != 0 && c.rfind("LateUpdate", 0) != 0) notes.push_back(c);
    // The first child uses frames 1 and 2. Parent goes on within frame 2 and starts the second
    // child there, which uses frames 3 and 4; the fifth step adds nothing.
    EXPECT_EQ(notes, (Calls{"parent begin@0", "child 1@1", "child 2@2", "parent after child@2", "again 1@3", "again 2@4",
                            "parent end@4"}));
    EXPECT_EQ(e.routineCount(), 0);
}

namespace {
// Ends without ever suspending, so the parent that awaits it can go on at once.
Routine CountOnce(int* n) {
    ++*n;
    co_return;
}
Routine CountMany(int* n, int* done) {
    // If each finished child resumed its parent through a nested call, 200000 rounds would
    // overflow the stack.
    for (int i = 0; i < 200000; ++i) co_await CountOnce(n);
    co_await NextFrame{};
    ++*done;
}
}  // namespace

TEST(Routines, ManyChildrenThatFinishAtOnceDoNotDeepenTheStack) {
    Engine e;
    int n = 0, done = 0;
    e.StartCoroutine(CountMany(&n, &done));
    // All the children have run inside StartCoroutine, before the first Step; only the NextFrame
    // wait is left.
    EXPECT_EQ(n, 200000);
    e.Step(0.01f);
    EXPECT_EQ(done, 1);
}

TEST(Routines, DeactivatingOrDestroyingTheObjectStopsItsRoutines) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "deactivate");
        CallLog log;
        Engine e;
        GameObject& parent = e.CreateObject("parent");
        // The routine belongs to a child of the object that is deactivated or destroyed, so the
        // stop must reach down the hierarchy.
        Runner& r = e.CreateObject("r", &parent.transform()).AddComponent<Runner>(&log);
        bool destroyed = false, resumed = false;
        r.StartCoroutine(r.Guarded(&destroyed, &resumed));  // waits 0.1 s
        e.Step(0.02f);
        if (destroy) e.Destroy(parent);  // at the end of the next frame
        else parent.SetActive(false);
        e.Step(0.02f);
        EXPECT_TRUE(destroyed) << "the coroutine frame is destroyed";
        if (!destroy) parent.SetActive(true);  // coming back does not revive it
        // Another 0.25 s, well past the 0.1 s wait: a routine that had survived would have set
        // resumed by now.
        for (int i = 0; i < 5; ++i) e.Step(0.05f);
        EXPECT_FALSE(resumed);
        EXPECT_EQ(e.routineCount(), 0);
    }
}

TEST(Routines, DisablingTheComponentDoesNotStopItsRoutines) {
    CallLog log;
    Engine e;
    Runner& r = e.CreateObject("r").AddComponent<Runner>(&log);
    bool destroyed = false, resumed = false;
    r.StartCoroutine(r.Guarded(&destroyed, &resumed));
    // Only the object's active state stops routines; the component's enabled flag does not. Two
    // steps of 0.05 then complete the wait.
    r.SetEnabled(false);
    e.Step(0.05f);
    e.Step(0.05f);
    EXPECT_TRUE(resumed);
}

TEST(Routines, StopCoroutineAndStopAll) {
    CallLog log;
    Engine e;
    Runner& r = e.CreateObject("r").AddComponent<Runner>(&log);
    bool d1 = false, r1 = false, d2 = false, r2 = false, d3 = false, r3 = false;
    RoutineHandle h1 = r.StartCoroutine(r.Guarded(&d1, &r1));
    r.StartCoroutine(r.Guarded(&d2, &r2));
    r.StartCoroutine(r.Guarded(&d3, &r3));
    EXPECT_EQ(e.routineCount(), 3);
    r.StopCoroutine(h1);
    // Set with no Step in between: StopCoroutine destroys the frame before it returns.
    EXPECT_TRUE(d1);
    EXPECT_FALSE(e.IsRunning(h1));
    EXPECT_EQ(e.routineCount(), 2);
    r.StopAllCoroutines();
    EXPECT_TRUE(d2 && d3);
    for (int i = 0; i < 5; ++i) e.Step(0.05f);
    EXPECT_FALSE(r1 || r2 || r3);
}

TEST(Routines, RoutineThatDeactivatesItsOwnObjectFinishesItsStepAndStops) {
    CallLog log;
    Engine e;
    Runner& r = e.CreateObject("r").AddComponent<Runner>(&log);
    r.StartCoroutine(r.DeactivateSelf());
    e.Step(0.01f);
    e.Step(0.01f);
    e.Step(0.01f);
    Calls all = log.Take();
    EXPECT_EQ(std::count(all.begin(), all.end(), "after deactivating@1"), 1);
    // Frame 2 is where the routine would have resumed had it not been stopped at its second wait.
    EXPECT_EQ(std::count(all.begin(), all.end(), "never@2"), 0);
    EXPECT_EQ(e.routineCount(), 0);
}

TEST(Routines, WaitUntilIsCheckedEachFrameAfterUpdate) {
    CallLog log;
    Engine e;
    Runner& r = e.CreateObject("r").AddComponent<Runner>(&log);
    bool flag = true;
    r.StartCoroutine(r.Until(&flag));
    // The flag is true at the start and false before the first step. A check made inside
    // StartCoroutine would have let the routine through at frame 0.
    flag = false;
    e.Step(0.01f);
    e.Step(0.01f);
    flag = true;
    e.Step(0.01f);
    Calls all = log.Take();
    EXPECT_EQ(std::count(all.begin(), all.end(), "condition@3"), 1);
    // Three frames with an Update and a LateUpdate each, plus the one "condition".
    EXPECT_EQ(all.size(), 7u);
}

TEST(Routines, StartingOnAnInactiveObjectIsRefused) {
    CallLog log;
    Engine e;
    Runner& r = e.CreateObject("r").AddComponent<Runner>(&log);
    r.gameObject().SetActive(false);
    // The records are shared static state, so an error left by an earlier test could satisfy the
    // check below.
    Logger::ClearRecords();
    bool destroyed = false, resumed = false;
    RoutineHandle h = r.StartCoroutine(r.Guarded(&destroyed, &resumed));
    EXPECT_FALSE(h);
    EXPECT_EQ(e.routineCount(), 0);
    EXPECT_TRUE(Logger::Contains(LogLevel::Error, "inactive"));
}

TEST(Routines, ExceptionEndsTheRoutineWithALoggedError) {
    CallLog log;
    Engine e;
    Runner& r = e.CreateObject("r").AddComponent<Runner>(&log);
    Logger::ClearRecords();
    r.StartCoroutine(r.Throws());
    // The exception must not leave Step; it ends the routine and shows up only in the log.
    e.Step(0.01f);
    EXPECT_TRUE(Logger::Contains(LogLevel::Error, "bad routine"));
    EXPECT_EQ(e.routineCount(), 0);
}

TEST(Routines, EngineLevelRoutineHasNoOwner) {
    Engine e;
    int frames = 0;
    // Captures nothing and takes the counter as a parameter, which is copied into the coroutine
    // frame. The loop has no end of its own, so only StopCoroutine finishes it.
    auto count = [](int* n) -> Routine {
        for (;;) {
            co_await NextFrame{};
            ++*n;
        }
    };
    RoutineHandle h = e.StartCoroutine(count(&frames));
    e.Step(0.01f);
    e.Step(0.01f);
    EXPECT_EQ(frames, 2);
    e.StopCoroutine(h);
    e.Step(0.01f);
    EXPECT_EQ(frames, 2);
}

TEST(DelayedCalls, InvokeFiresOnceAndSurvivesDeactivation) {
    Engine e;
    Probe& p = e.CreateObject("a").AddComponent<Probe>();
    int calls = 0;
    int firedAtFrame = 0;
    p.Invoke([&] { ++calls; firedAtFrame = e.frameCount(); }, 0.1f);
    EXPECT_TRUE(p.IsInvoking());
    p.gameObject().SetActive(false);
    for (int i = 0; i < 6; ++i) e.Step(0.05f);
    EXPECT_EQ(calls, 1);
    // Two steps of 0.05 reach the delay of 0.1; the four steps after that show it does not fire
    // again.
    EXPECT_EQ(firedAtFrame, 2);
    EXPECT_FALSE(p.IsInvoking());
}

TEST(DelayedCalls, DestroyingTheOwnerCancels) {
    Engine e;
    Probe& p = e.CreateObject("a").AddComponent<Probe>();
    int calls = 0;
    p.Invoke([&] { ++calls; }, 0.1f);
    // Takes effect at the end of the first frame, at time 0.05, before the call is due at 0.1.
    e.Destroy(p.gameObject());
    for (int i = 0; i < 6; ++i) e.Step(0.05f);
    EXPECT_EQ(calls, 0);
}

TEST(DelayedCalls, RepeatingAndCancelling) {
    Engine e;
    Probe& p = e.CreateObject("a").AddComponent<Probe>();
    int repeats = 0, once = 0, engineCalls = 0;
    p.InvokeRepeating([&] { ++repeats; }, 0.1f, 0.1f);
    int id = p.Invoke([&] { ++once; }, 0.1f);
    p.CancelInvoke(id);
    int delay = e.Delay(0.1f, [&] { ++engineCalls; });
    e.CancelDelay(delay);
    for (int i = 0; i < 10; ++i) e.Step(0.05f);  // time 0.5
    // Due at 0.1, 0.2, 0.3, 0.4 and 0.5, which makes five calls in ten steps.
    EXPECT_EQ(repeats, 5);
    EXPECT_EQ(once, 0);
    EXPECT_EQ(engineCalls, 0);
    // Without an id this cancels the component's remaining calls; the 0.2 s step below would
    // otherwise bring more repeats.
    p.CancelInvoke();
    e.Step(0.2f);
    EXPECT_EQ(repeats, 5);
}

TEST(DelayedCalls, CallsDueInTheSameFrameRunInDueOrder) {
    Engine e;
    std::vector<int> order;
    // Registered out of order on purpose: one step of 0.05 makes them all due, and they must run
    // by due time, not by order of registration.
    e.Delay(0.03f, [&] { order.push_back(3); });
    e.Delay(0.01f, [&] { order.push_back(1); });
    e.Delay(0.02f, [&] { order.push_back(2); });
    e.Delay(0.0f, [&] {
        order.push_back(0);
        e.Delay(0.0f, [&] { order.push_back(9); });  // made during the pass: next frame
    });
    e.Step(0.05f);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    e.Step(0.01f);
    EXPECT_EQ(order.back(), 9);
}
