// Screen loads: at the end of the frame, kept objects survive, the new
// screen's objects are woken at once and started before their first update.
#include <gtest/gtest.h>

#include "tests/platform/core/probe.h"

using namespace engine;
using testutil::CallLog;
using testutil::Probe;
using Calls = std::vector<std::string>;

namespace {

void RegisterScreens(Engine& e, CallLog& log) {
    e.RegisterScreen("A", [&log](Engine& en) {
        en.CreateObject("a1").AddComponent<Probe>(&log, "a1");
        GameObject& parent = en.CreateObject("a2");
        en.CreateObject("a2child", &parent.transform()).AddComponent<Probe>(&log, "a2child");
        en.CreateTemplate("a-template").AddComponent<Probe>(&log, "a-template");
    });
    e.RegisterScreen("B", [&log](Engine& en) {
        Probe& p = en.CreateObject("b1").AddComponent<Probe>(&log, "unset");
        p.onAwake = [&log](Probe& self) { log.Add("awake sees " + self.label); };
        p.label = "b1";  // a builder sets fields after AddComponent, before Awake
    });
}

}  // namespace

TEST(Screens, LoadHappensAtEndOfFrameKeepingDontDestroyOnLoadObjects) {
    CallLog log;
    Engine e;
    RegisterScreens(e, log);
    e.LoadScreen("A");
    EXPECT_EQ(e.activeScreen(), "A") << "a load asked between frames happens at once";
    EXPECT_EQ(log.Take(), (Calls{"a1:Awake", "a1:OnEnable", "a2child:Awake", "a2child:OnEnable"}));

    GameObject& keeper = e.CreateObject("keeper");
    keeper.AddComponent<Probe>(&log, "keeper");
    GameObject& keptChild = e.CreateObject("keptChild", &keeper.transform());
    e.DontDestroyOnLoad(keptChild);  // keeps the whole tree
    e.Step(0.005f);  // short frames: no fixed steps in this test
    log.Take();

    int loadedEvents = 0;
    e.onScreenLoaded.Subscribe([&](const std::string& name) {
        EXPECT_EQ(name, "B");
        ++loadedEvents;
    });
    Probe* a1 = e.Find("a1")->GetComponent<Probe>();
    a1->onUpdate = [](Probe& self) {
        self.engine().LoadScreen("B");
        EXPECT_EQ(self.engine().activeScreen(), "A");
    };
    const float timeBefore = e.time();
    e.Step(0.005f);
    EXPECT_EQ(log.Take(), (Calls{"a1:Update", "a2child:Update", "keeper:Update", "a1:LateUpdate", "a2child:LateUpdate",
                                  "keeper:LateUpdate", "a1:OnDisable", "a2child:OnDisable", "a1:OnDestroy",
                                  "a2child:OnDestroy", "b1:Awake", "awake sees b1", "b1:OnEnable"}));
    EXPECT_EQ(e.activeScreen(), "B");
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_EQ(e.Find("a1"), nullptr);
    EXPECT_EQ(e.Find("keeper"), &keeper);
    EXPECT_EQ(e.Find("keeper/keptChild"), &keptChild);
    EXPECT_EQ(e.GetRootObjects().size(), 2u) << "the old screen's template went too";
    EXPECT_GT(e.time(), timeBefore) << "engine time is not reset by a load";

    e.Step(0.005f);
    EXPECT_EQ(log.Take(), (Calls{"b1:Start", "keeper:Update", "b1:Update", "keeper:LateUpdate", "b1:LateUpdate"}));
}

TEST(Screens, NewScreenStartsBeforeItsFirstUpdate) {
    CallLog log;
    Engine e;
    RegisterScreens(e, log);
    e.LoadScreen("B");
    log.Take();
    e.Step(0.005f);
    EXPECT_EQ(log.Take(), (Calls{"b1:Start", "b1:Update", "b1:LateUpdate"}));
}

TEST(Screens, ReloadingTheSameScreenRebuildsIt) {
    CallLog log;
    Engine e;
    RegisterScreens(e, log);
    e.LoadScreen("B");
    Ref<GameObject> first = e.Find("b1");
    e.LoadScreen("B");
    EXPECT_FALSE(first);
    ASSERT_NE(e.Find("b1"), nullptr);
    EXPECT_EQ(log.Count("b1:OnDestroy"), 1);
    EXPECT_EQ(log.Count("b1:OnEnable"), 2);
}

TEST(Screens, UnknownScreenIsLoggedAndChangesNothing) {
    CallLog log;
    Engine e;
    RegisterScreens(e, log);
    e.LoadScreen("A");
    Logger::ClearRecords();
    e.LoadScreen("Nowhere");
    EXPECT_TRUE(Logger::Contains(LogLevel::Error, "Nowhere"));
    EXPECT_EQ(e.activeScreen(), "A");
    EXPECT_NE(e.Find("a1"), nullptr);
}

TEST(Screens, DelayedCallsOfTheEngineSurviveALoadButComponentInvokesDoNot) {
    CallLog log;
    Engine e;
    RegisterScreens(e, log);
    e.LoadScreen("A");
    int engineCalls = 0, componentCalls = 0;
    e.Delay(0.05f, [&] { ++engineCalls; });
    e.Find("a1")->GetComponent<Probe>()->Invoke([&] { ++componentCalls; }, 0.05f);
    e.LoadScreen("B");
    for (int i = 0; i < 10; ++i) e.Step(0.01f);
    EXPECT_EQ(engineCalls, 1);
    EXPECT_EQ(componentCalls, 0);
}

// A button-like component whose handler reloads the screen while it runs, as
// a test pressing a button between frames does: the old screen goes at once,
// but the component's memory must stay valid until its handler returns.
struct ReloadingButton : ComponentOf<ReloadingButton> {
    int presses = 0;
    void Press() {
        engine().LoadScreen("Game");
        ++presses;  // still inside the destroyed object: must not be freed yet
    }
};

TEST(Screens, LoadBetweenFramesKeepsTheCallersMemoryUntilTheFrameEnds) {
    Engine e;
    e.RegisterScreen("Game", [](Engine& en) { en.CreateObject("button").AddComponent<ReloadingButton>(); });
    e.LoadScreen("Game");
    e.Step(0.02f);
    ReloadingButton* first = e.FindObjectOfType<ReloadingButton>();
    ASSERT_NE(first, nullptr);
    Ref<ReloadingButton> handle(first);
    first->Press();
    EXPECT_EQ(first->presses, 1);
    EXPECT_FALSE(handle);  // the old screen is gone at once
    ReloadingButton* second = e.FindObjectOfType<ReloadingButton>();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    e.Step(0.02f);
    EXPECT_EQ(e.FindObjectOfType<ReloadingButton>(), second);
}
