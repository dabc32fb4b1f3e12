// Order and timing of component hooks: creation, fixed steps, activation,
// destruction, structural changes during a frame.
#include <gtest/gtest.h>

#include "tests/platform/core/probe.h"

using engine::Engine;
using engine::GameObject;
using testutil::CallLog;
using testutil::Probe;
using Calls = std::vector<std::string>;

TEST(Lifecycle, HooksRunInDocumentedOrder) {
    CallLog log;
    Engine e;
    GameObject& go = e.CreateObject("a");
    go.AddComponent<Probe>(&log);
    EXPECT_EQ(log.Take(), (Calls{"p:Awake", "p:OnEnable"})) << "AddComponent on an active object wakes it at once";

    // The fixed step is 0.02 s. A 0.05 s frame fits two steps and leaves 0.01 s; the next frame
    // then has 0.06 s to spend and runs three.
    e.Step(0.05f);
    EXPECT_EQ(log.Take(), (Calls{"p:Start", "p:FixedUpdate", "p:FixedUpdate", "p:Update", "p:LateUpdate"}));
    e.Step(0.05f);
    EXPECT_EQ(log.Take(), (Calls{"p:FixedUpdate", "p:FixedUpdate", "p:FixedUpdate", "p:Update", "p:LateUpdate"}));

    e.Destroy(go);
    EXPECT_TRUE(log.Take().empty()) << "Destroy waits for the end of the frame";
    // The 0.1 s so far was used up by five fixed steps, so 0.01 s brings no FixedUpdate. The
    // doomed object still gets its Update and LateUpdate before the hooks that end it.
    e.Step(0.01f);
    EXPECT_EQ(log.Take(), (Calls{"p:Update", "p:LateUpdate", "p:OnDisable", "p:OnDestroy"}));
    e.Step(0.05f);
    EXPECT_TRUE(log.Take().empty());
}

// One row of the table: the unscaled seconds passed to each Step, the time scale, and the expected
// number of FixedUpdate calls in each frame. The length of the list also sets how many frames are
// run.
struct FixedStepCase {
    float frame;
    float timeScale;
    std::vector<int> stepsPerFrame;
};

class FixedSteps : public ::testing::TestWithParam<FixedStepCase> {};

TEST_P(FixedSteps, AccumulateAcrossFrames) {
    const FixedStepCase& c = GetParam();
    CallLog log;
    Engine e;
    e.timeScale = c.timeScale;
    Probe& p = e.CreateObject("a").AddComponent<Probe>(&log);
    // Marks that no FixedUpdate has run. It stays -1 in the row with time scale 0, where the check
    // after the loop must be skipped.
    float seenDelta = -1;
    p.onFixedUpdate = [&](Probe& self) { seenDelta = self.engine().deltaTime(); };
    for (std::size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
        // Empties the log so that Count covers this frame only; the first time round it drops
        // Awake and OnEnable.
        log.Take();
        e.Step(c.frame);
        EXPECT_EQ(log.Count("p:FixedUpdate"), c.stepsPerFrame[i]) << "frame " << i + 1;
    }
    if (seenDelta >= 0) {
        EXPECT_FLOAT_EQ(seenDelta, 0.02f) << "deltaTime inside FixedUpdate is the fixed step";
    }
}

// The remainder carries over from frame to frame. With 0.016 s the clock holds 0.016 (no step),
// then 0.032, 0.028, 0.024 and 0.020 (one step each), and then starts again at 0.016. Frames of
// 0.1 s at half scale behave like 0.05 s at full scale, and scale 0 never reaches a step.
INSTANTIATE_TEST_SUITE_P(Table, FixedSteps,
                         ::testing::Values(FixedStepCase{0.05f, 1.0f, {2, 3, 2, 3, 2, 3}},
                                           FixedStepCase{0.02f, 1.0f, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
                                           FixedStepCase{0.01f, 1.0f, {0, 1, 0, 1, 0, 1}},
                                           FixedStepCase{0.016f, 1.0f, {0, 1, 1, 1, 1, 0, 1}},
                                           FixedStepCase{0.1f, 0.5f, {2, 3, 2, 3}},
                                           FixedStepCase{0.05f, 0.0f, {0, 0, 0}}));

TEST(Lifecycle, TimeAdvancesByScaledFrameTime) {
    Engine e;
    e.Step(0.05f);
    e.timeScale = 0.5f;
    // Scaled time grows by 0.1 * 0.5 = 0.05 to 0.1 in total, while unscaled time grows by the full
    // 0.1 to 0.15. The frame before, at scale 1, added 0.05 to both.
    e.Step(0.1f);
    EXPECT_NEAR(e.time(), 0.1f, 1e-6);
    EXPECT_NEAR(e.unscaledTime(), 0.15f, 1e-6);
    EXPECT_NEAR(e.deltaTime(), 0.05f, 1e-6);
    EXPECT_NEAR(e.unscaledDeltaTime(), 0.1f, 1e-6);
    EXPECT_EQ(e.frameCount(), 2);
    e.Step(-1.0f);
    EXPECT_NEAR(e.time(), 0.1f, 1e-6) << "a negative frame time counts as zero";
}

TEST(Lifecycle, DeactivatingParentDisablesChildrenAndReactivatingEnables) {
    CallLog log;
    Engine e;
    GameObject& parent = e.CreateObject("parent");
    GameObject& child = e.CreateObject("child", &parent.transform());
    parent.AddComponent<Probe>(&log, "parent");
    child.AddComponent<Probe>(&log, "child");
    e.Step(0.01f);
    log.Take();

    // Only the parent's own flag changes. The child keeps activeSelf true but is inactive through
    // its parent, and hooks run parent first.
    parent.SetActive(false);
    EXPECT_EQ(log.Take(), (Calls{"parent:OnDisable", "child:OnDisable"}));
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    e.Step(0.05f);
    EXPECT_TRUE(log.Take().empty()) << "inactive objects get no per-frame hooks";

    parent.SetActive(true);
    EXPECT_EQ(log.Take(), (Calls{"parent:OnEnable", "child:OnEnable"})) << "no second Awake or Start";
    // Fixed time went on while both were inactive: 0.01 + 0.05 used up three steps. They are not
    // made up after reactivation, so this short frame has no FixedUpdate. Update runs on all
    // objects before the first LateUpdate.
    e.Step(0.01f);
    EXPECT_EQ(log.Take(), (Calls{"parent:Update", "child:Update", "parent:LateUpdate", "child:LateUpdate"}));

    // A child deactivated on its own stays disabled when the parent comes back.
    child.SetActive(false);
    // The child is already disabled, so the parent's change brings it no second OnDisable, and no
    // OnEnable when the parent returns.
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(log.Take(), (Calls{"child:OnDisable", "parent:OnDisable", "parent:OnEnable"}));
}

TEST(Lifecycle, InactiveObjectIsAwokenOnlyWhenActivated) {
    CallLog log;
    Engine e;
    GameObject& go = e.CreateObject("a");
    go.SetActive(false);
    Probe& p = go.AddComponent<Probe>(&log);
    // Two things now hold the component back, the inactive object and its own disabled state. They
    // are lifted one at a time below to show which hooks each one blocks.
    p.SetEnabled(false);
    e.Step(0.05f);
    EXPECT_TRUE(log.Take().empty());

    go.SetActive(true);
    EXPECT_EQ(log.Take(), (Calls{"p:Awake"})) << "Awake runs for a disabled component, OnEnable does not";
    // Awake has run, but Start waits until the component is enabled, so a whole frame passes
    // without a call.
    e.Step(0.05f);
    EXPECT_TRUE(log.Take().empty());
    p.SetEnabled(true);
    EXPECT_EQ(log.Take(), (Calls{"p:OnEnable"}));
    e.Step(0.01f);
    EXPECT_EQ(log.Take(), (Calls{"p:Start", "p:Update", "p:LateUpdate"}));
    EXPECT_TRUE(p.isActiveAndEnabled());
}

TEST(Lifecycle, DestroyingParentDestroysChildrenAndDestroyImmediateActsAtOnce) {
    CallLog log;
    Engine e;
    GameObject& parent = e.CreateObject("parent");
    GameObject& child = e.CreateObject("child", &parent.transform());
    child.AddComponent<Probe>(&log, "child");
    log.Take();
    // A Ref tests false once its object is destroyed, so it can be checked after DestroyImmediate.
    // The plain references parent and child must not be used from that point on.
    engine::Ref<GameObject> childRef = &child;
    e.DestroyImmediate(parent);
    EXPECT_EQ(log.Take(), (Calls{"child:OnDisable", "child:OnDestroy"}));
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(e.GetRootObjects().empty());
}

TEST(Lifecycle, DestroyedComponentLeavesItsObject) {
    CallLog log;
    Engine e;
    GameObject& go = e.CreateObject("a");
    Probe& p = go.AddComponent<Probe>(&log);
    log.Take();
    // Only queued here. The probe had not yet started, so it still gets Start, Update and
    // LateUpdate in the coming frame before it is removed at the end.
    e.Destroy(p);
    EXPECT_EQ(go.GetComponent<Probe>(), &p) << "still there until the frame ends";
    e.Step(0.01f);
    EXPECT_EQ(go.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(log.Take(), (Calls{"p:Start", "p:Update", "p:LateUpdate", "p:OnDisable", "p:OnDestroy"}));

    // An object cannot lose its Transform on its own: the request is refused with a logged error.
    e.Destroy(go.transform());
    EXPECT_TRUE(engine::Logger::Contains(engine::LogLevel::Error, "cannot be destroyed alone"));
}

TEST(Lifecycle, DelayedDestroyWaitsScaledSeconds) {
    CallLog log;
    Engine e;
    GameObject& go = e.CreateObject("a");
    go.AddComponent<Probe>(&log);
    engine::Ref<GameObject> ref = &go;
    // The delay is counted in frame time: after one frame of 0.05 s the object is still alive, and
    // the second brings the total to 0.1 s and ends it within that Step.
    e.Destroy(go, 0.1f);
    e.Step(0.05f);
    EXPECT_TRUE(ref);
    e.Step(0.05f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(log.Count("p:OnDestroy"), 1);
}

TEST(Lifecycle, ComponentsAddedDuringUpdateStartNextFrame) {
    CallLog log;
    Engine e;
    GameObject& go = e.CreateObject("a");
    Probe& p = go.AddComponent<Probe>(&log, "first");
    // The new probe's Awake and OnEnable run inside the AddComponent call, between the first
    // probe's Update and LateUpdate. Start and the frame hooks wait for the next frame, so it
    // misses even this frame's LateUpdate.
    p.onUpdate = [&](Probe& self) {
        self.gameObject().AddComponent<Probe>(&log, "added");
        // Without this, a further probe would be added every frame.
        self.onUpdate = nullptr;
    };
    e.Step(0.005f);  // short frames: no fixed step in this test
    EXPECT_EQ(log.Take(), (Calls{"first:Awake", "first:OnEnable", "first:Start", "first:Update", "added:Awake",
                                  "added:OnEnable", "first:LateUpdate"}));
    e.Step(0.005f);
    EXPECT_EQ(log.Take(), (Calls{"added:Start", "first:Update", "added:Update", "first:LateUpdate", "added:LateUpdate"}));
}

TEST(Lifecycle, StructuralChangesDuringUpdateAreSafe) {
    CallLog log;
    Engine e;
    GameObject& a = e.CreateObject("a");
    GameObject& b = e.CreateObject("b");
    GameObject& c = e.CreateObject("c");
    Probe& pa = a.AddComponent<Probe>(&log, "a");
    b.AddComponent<Probe>(&log, "b");
    Probe& pc = c.AddComponent<Probe>(&log, "c");
    // Gets Awake, OnEnable and Start of all three out of the way, so that the counts below show
    // only what the change during Update causes.
    e.Step(0.01f);
    log.Take();

    // a: destroys b at once, deactivates c, spawns copies of itself.
    pa.onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        // Objects b and c come after a in the update order, so at this moment their Update for
        // this frame is still due. Removing one and deactivating the other must cancel both calls.
        self.engine().DestroyImmediate(b);
        c.SetActive(false);
        // Adds objects while the Update pass is under way. They wake at once but must not join the
        // pass: one a:Update is expected, the original's own, not 51.
        for (int i = 0; i < 50; ++i) self.engine().Instantiate(self.gameObject());
        // Kept as the last statement, since self has no object to work on afterwards.
        self.engine().DestroyImmediate(self.gameObject());  // its own object, while its hook runs
    };
    (void)pc;
    e.Step(0.01f);
    Calls calls = log.Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "b:Update"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "c:Update"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a:OnDestroy"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a:Awake"), 50) << "copies wake at once";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a:Update"), 1) << "copies update from the next frame";
    e.Step(0.01f);
    EXPECT_EQ(log.Count("a:Start"), 50);
    // Only the fifty copies remain to be found: a and b are destroyed, and c is inactive, which
    // this search leaves out by default.
    EXPECT_EQ(static_cast<int>(e.FindObjectsOfType<Probe>().size()), 50);
}

TEST(Lifecycle, BuildScopeDefersAwakeUntilFieldsAreSet) {
    CallLog log;
    Engine e;
    std::string labelSeenInAwake;
    {
        // The scope postpones Awake to the closing brace. Without it, AddComponent would wake the
        // probe at once, with the label still "unset" and onAwake not yet assigned.
        auto scope = e.BeginBuild();
        GameObject& go = e.CreateObject("a");
        Probe& p = go.AddComponent<Probe>(&log, "unset");
        p.onAwake = [&](Probe& self) { labelSeenInAwake = self.label; };
        p.label = "configured";
        EXPECT_TRUE(log.calls.empty());
    }
    EXPECT_EQ(labelSeenInAwake, "configured");
    EXPECT_EQ(log.Take(), (Calls{"configured:Awake", "configured:OnEnable"}));
}

TEST(Lifecycle, HookExceptionIsLoggedAndFrameGoesOn) {
    CallLog log;
    Engine e;
    Probe& bad = e.CreateObject("bad").AddComponent<Probe>(&log, "bad");
    // Comes after bad in the update order, so its Update shows that the pass goes on past the
    // exception.
    e.CreateObject("good").AddComponent<Probe>(&log, "good");
    bad.onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
    // Drops older records, so that the message checked below comes from this frame.
    engine::Logger::ClearRecords();
    e.Step(0.01f);
    EXPECT_TRUE(engine::Logger::Contains(engine::LogLevel::Error, "Update threw: boom"));
    EXPECT_EQ(log.Count("good:Update"), 1);
}

TEST(Lifecycle, ApplicationNotificationsReachEnabledComponentsOnce) {
    CallLog log;
    Engine e;
    e.CreateObject("on").AddComponent<Probe>(&log, "on");
    Probe& off = e.CreateObject("off").AddComponent<Probe>(&log, "off");
    off.SetEnabled(false);
    int pauseEvents = 0, quitEvents = 0;
    e.onPause.Subscribe([&](bool) { ++pauseEvents; });
    e.onQuit.Subscribe([&] { ++quitEvents; });
    log.Take();

    e.SetPaused(true);
    // Repeats the current state, so nothing is sent. Subscribers count two pause events, one for
    // true and one for false; the second Quit below is likewise ignored.
    e.SetPaused(true);
    e.SetPaused(false);
    e.SetFocused(false);
    e.Quit();
    e.Quit();
    EXPECT_EQ(log.Take(), (Calls{"on:Pause(true)", "on:Pause(false)", "on:Focus(false)", "on:Quit"}));
    EXPECT_EQ(pauseEvents, 2);
    EXPECT_EQ(quitEvents, 1);
    EXPECT_TRUE(e.quitRequested());
}

TEST(Lifecycle, FramePhasesRunInOrder) {
    CallLog log;
    Engine e;
    Probe& p = e.CreateObject("a").AddComponent<Probe>(&log);
    (void)p;
    using engine::FramePhase;
    const std::pair<FramePhase, const char*> phases[] = {
        {FramePhase::FrameStart, "FrameStart"}, {FramePhase::AfterFixedUpdate, "AfterFixedUpdate"},
        {FramePhase::BeforeUpdate, "BeforeUpdate"}, {FramePhase::AfterUpdate, "AfterUpdate"},
        {FramePhase::AfterLateUpdate, "AfterLateUpdate"}, {FramePhase::EndOfFrame, "EndOfFrame"}};
    // The init capture gives each hook its own copy of the name. A structured binding such as name
    // cannot be captured directly before C++20.
    for (auto [phase, name] : phases) e.AddPhaseHook(phase, [&log, n = std::string(name)] { log.Add(n); });
    e.SetRenderHook([&] { log.Add("Render"); });
    // Registered for a phase that already has a hook, then removed by its id: the other
    // BeforeUpdate hook must still run.
    int removed = e.AddPhaseHook(FramePhase::BeforeUpdate, [&] { log.Add("removed"); });
    e.RemovePhaseHook(removed);
    log.Take();
    // One frame of exactly the fixed step, so FixedUpdate and its phase appear once. Start comes
    // after FrameStart but before the fixed step, and the render hook sits between AfterLateUpdate
    // and EndOfFrame.
    e.Step(0.02f);
    EXPECT_EQ(log.Take(), (Calls{"FrameStart", "p:Start", "p:FixedUpdate", "AfterFixedUpdate", "BeforeUpdate", "p:Update",
                                  "AfterUpdate", "p:LateUpdate", "AfterLateUpdate", "Render", "EndOfFrame"}));
}

namespace {
struct Counter : engine::EngineService {
    explicit Counter(Engine&) {}
    // Notes whether the probe's OnDestroy had already run when the service goes. The result is
    // kept in a static because the service itself no longer exists when the test reads it.
    ~Counter() override { destroyedAfterObjects = objectsDestroyed; }
    int value = 0;
    static inline bool objectsDestroyed = false, destroyedAfterObjects = false;
};
}  // namespace

TEST(Lifecycle, ServicesAreMadeOnceAndOutliveObjects) {
    {
        Engine e;
        // FindService only looks and gives null; GetService makes the service on first use and
        // returns the same one later, which is why the 5 is still there.
        EXPECT_EQ(e.FindService<Counter>(), nullptr);
        e.GetService<Counter>().value = 5;
        EXPECT_EQ(e.GetService<Counter>().value, 5);
        Probe& p = e.CreateObject("a").AddComponent<Probe>();
        // Nothing destroys the object before the block ends, so this runs during the engine's own
        // destruction. The flag must be set before the service's destructor reads it.
        p.onDestroy = [](Probe&) { Counter::objectsDestroyed = true; };
    }
    EXPECT_TRUE(Counter::destroyedAfterObjects);
}
