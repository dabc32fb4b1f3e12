/*
 * Checks how pointer input is told apart as UI or world input, how lack of input is timed, and how
 * presses reach objects in the scene. The harness moves, presses and releases a simulated pointer
 * and advances the engine's time, while listeners count or record the events raised. The two
 * inactivity checkers differ: one repeats its event at each limit, the other reports a change of
 * state once.
 */
#include <gtest/gtest.h>

#include "flow/custom_tags.h"
#include "flow/game_utils.h"
#include "flow/idle_checker.h"
#include "flow/object_clicker.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "tests/flow/flow_screen_fixture.h"

namespace flow_screens_test {
namespace {

class InputHelpersTest : public FlowScreenTest {
protected:
    void Frames(float seconds) { harness->StepSeconds(seconds); }
};

TEST_F(InputHelpersTest, OnlyTaggedControlsStopWorldInteractions) {
    engine::Transform& canvas = Canvas(E(), "Canvas");
    // Position and size make a rectangle from {0, 0} to {100, 100}, so the probe at {50, 50} falls
    // inside it.
    ButtonObject(E(), "Shop", canvas, {0, 0}, {100, 100}).gameObject().tag = CustomTags::StopsWorldInteractions;
    ButtonObject(E(), "Plain", canvas, {200, 0}, {100, 100});
    // A tagged control under an untagged one still counts.
    ButtonObject(E(), "Below", canvas, {400, 0}, {100, 100}).gameObject().tag = CustomTags::StopsWorldInteractions;
    // It covers the tagged button exactly, so a check of the topmost element alone would miss the
    // tag.
    ButtonObject(E(), "Above", canvas, {400, 0}, {100, 100});

    struct Case {
        const char* where;
        engine::Vector2 at;
        bool overUI;
        bool ignore;
    };
    const Case cases[] = {
        {"tagged button", {50, 50}, true, true},
        {"untagged button", {250, 50}, true, false},
        {"untagged over tagged", {450, 50}, true, true},
        {"world", {360, 700}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        harness->MoveTo(c.at);
        EXPECT_EQ(InputUtils::IsPointerUnderUI(E()), c.overUI);
        // Being over UI is not enough to block the world: the plain button gives true above and
        // false here.
        EXPECT_EQ(GameUtils::IgnoreWorldInteractions(E()), c.ignore);
        EXPECT_EQ(InputUtilsExt::GetUIElementsUnderPointer(E()).empty(), !c.overUI);
    }
}

TEST_F(InputHelpersTest, IdleCheckerRepeatsIdleEveryLimitAndTouchesKeepThePlayerActive) {
    E().CreateObject("Idle").AddComponent<IdleChecker>();
    IdleChecker::IdleSecondsLimit(5);
    int idle = 0, active = 0;
    IdleChecker::OnUserIdle->Subscribe([&] { ++idle; });
    IdleChecker::OnUserActive->Subscribe([&] { ++active; });

    Frames(12);
    // With a limit of 5, twelve seconds reach it at 5 and 10, and 2 seconds are left on the count.
    EXPECT_EQ(idle, 2);
    EXPECT_EQ(active, 0);

    // Holding a finger: active at every fixed step, never idle.
    const float before = E().fixedTime();
    harness->Press({100, 100});
    Frames(6);
    // Adding 0.5 before the cast rounds to the nearest whole step, since the float difference may
    // fall just short of one.
    const int steps = static_cast<int>((E().fixedTime() - before) / E().fixedDeltaTime + 0.5f);
    EXPECT_GE(active, steps);
    // With 2 seconds already counted, a third idle event would come 3 seconds into this hold if
    // touches did not restart the count.
    EXPECT_EQ(idle, 2);
    EXPECT_EQ(IdleChecker::idleTime(), 0);
}

TEST_F(InputHelpersTest, AfkCheckerRaisesEachChangeOnce) {
    // Counted from the engine's start, the 4.5 seconds below would make 7.5 and pass the timeout
    // of 5 too early.
    Frames(3);  // a checker made late counts from its own start
    auto& afk = E().CreateObject("Afk").AddComponent<AfkChecker>();
    afk.AfkTimeout(5);
    int away = 0, back = 0;
    afk.onUserAfk.Subscribe([&] { ++away; });
    afk.onUserAction.Subscribe([&] { ++back; });

    Frames(4.5f);
    EXPECT_EQ(away, 0);
    Frames(1);
    EXPECT_EQ(away, 1);
    Frames(6);
    // 11.5 seconds have passed, more than twice the timeout, yet the event is not repeated while
    // the player stays away.
    EXPECT_EQ(away, 1);
    EXPECT_TRUE(afk.isAfk());

    harness->Press({10, 10});
    Frames(1);
    harness->Release();
    // The press lasts a second of frames but counts as one return, because only the change from
    // away to back is reported.
    EXPECT_EQ(back, 1);
    EXPECT_FALSE(afk.isAfk());
    Frames(5.2f);
    EXPECT_EQ(away, 2);
    EXPECT_EQ(back, 1);
}

TEST_F(InputHelpersTest, ObjectClickerReportsTheObjectUnderThePointer) {
    engine::GameObject& cameraObject = E().CreateObject("Main Camera");
    cameraObject.tag = engine::Camera::MainCameraTag;
    cameraObject.AddComponent<engine::Camera>();
    // From here the camera faces the box at the origin, so a ray through the screen centre hits
    // it.
    cameraObject.transform().localPosition = {0, 0, -10};
    engine::GameObject& box = E().CreateObject("Box");
    box.AddComponent<engine::BoxCollider>();
    E().CreateObject("Clicker").AddComponent<ObjectClicker>();

    // One list for the three events keeps their order relative to each other, which separate
    // counters would lose.
    std::vector<std::string> calls;
    ObjectClicker::OnGameObjectMouseDown->Subscribe([&](engine::GameObject* go) { calls.push_back("down " + go->name); });
    ObjectClicker::OnGameObjectMouseUp->Subscribe([&](engine::GameObject* go) { calls.push_back("up " + go->name); });
    ObjectClicker::OnGameObjectMouseButton->Subscribe([&](engine::GameObject* go) { calls.push_back("held " + go->name); });

    const engine::Vector2 centre{360, 640};
    harness->Press(centre);
    harness->Step();
    harness->Release();
    EXPECT_EQ(calls, (std::vector<std::string>{"down Box", "held Box", "held Box", "up Box"}));

    calls.clear();
    harness->Tap({20, 20});
    // The ray near the corner misses the box. A miss must raise nothing at all, as the listeners
    // use the object's name without a null check.
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace flow_screens_test
