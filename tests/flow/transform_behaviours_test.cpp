/*
 * Checks three components that move or turn their object: one follows a target, one rotates with a
 * drag, one sits under the pointer. Each test builds its objects in code, drives frames or pointer
 * input through the harness, then compares the resulting transform with values worked out by hand.
 */
#include "flow/transform_behaviours.h"

#include <gtest/gtest.h>

#include "tests/flow/flow_screen_fixture.h"

namespace flow_screens_test {
namespace {

class TransformBehavioursTest : public FlowScreenTest {};

TEST_F(TransformBehavioursTest, CameraFollowerKeepsItsOffsetOnTheFreeAxes) {
    engine::GameObject& target = E().CreateObject("Target");
    target.transform().localPosition = {1, 2, 3};
    engine::GameObject& follower = E().CreateObject("Follower");
    follower.transform().localPosition = {0, 5, -10};
    {
        // The target and the frozen axis are set inside the build scope because the offset is read
        // right after it, with no Step between.
        auto scope = E().BeginBuild();
        auto& follow = follower.AddComponent<CameraFollower>();
        follow.followTarget = &target.transform();
        follow.freezeY = true;
    }
    auto& follow = *follower.GetComponent<CameraFollower>();
    // Target minus follower: (1, 2, 3) - (0, 5, -10).
    EXPECT_EQ(follow.offset(), (engine::Vector3{1, -3, 13}));

    target.transform().localPosition = {4, 9, 0};
    harness->Step();
    // Target minus offset gives (3, 12, -13), but the frozen y stays at 5.
    EXPECT_EQ(follower.transform().position(), (engine::Vector3{3, 5, -13}));

    follow.follow = false;
    target.transform().localPosition = {0, 0, 0};
    harness->Step();
    EXPECT_EQ(follower.transform().position(), (engine::Vector3{3, 5, -13}));

    // A new target takes a new offset; no target leaves the offset alone.
    follow.FollowTarget(nullptr);
    EXPECT_EQ(follow.FollowTarget(), nullptr);
    EXPECT_EQ(follow.offset(), (engine::Vector3{1, -3, 13}));
}

TEST_F(TransformBehavioursTest, RotatorTurnsByTheDragAndTheScreenHalf) {
    struct Case {
        const char* name;
        engine::Vector2 from, to;
        float degrees;  // about the object's up axis, per 180 / 720 degrees a pixel
    };
    // A drag of 40 pixels at 0.25 degrees each turns 10 degrees. The sign is positive when the
    // drag runs clockwise around the screen's centre, so the same direction flips between opposite
    // halves.
    const Case cases[] = {
        {"leftwards in the lower half", {400, 100}, {360, 100}, 10},
        {"leftwards in the upper half", {400, 1000}, {360, 1000}, -10},
        {"upwards in the left half", {100, 600}, {100, 640}, 10},
        {"upwards in the right half", {600, 600}, {600, 640}, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object per case starts unturned, so angles do not add up.
        engine::GameObject& o = E().CreateObject("Spinner");
        auto& rotator = o.AddComponent<Rotator>();
        EXPECT_FLOAT_EQ(rotator.rotateSpeed, 0.25f);
        harness->Drag(c.from, c.to, 4);
        const float y = o.transform().localEulerAngles().y;
        // Euler angles may read 350 for a turn of -10, so values above 180 are shifted down by
        // 360.
        EXPECT_NEAR(y > 180 ? y - 360 : y, c.degrees, 1e-3f);
        E().DestroyImmediate(o);
    }
}

TEST_F(TransformBehavioursTest, TrailCursorFollowSitsUnderThePointerAtTheCamerasDistance) {
    engine::GameObject& cameraObject = E().CreateObject("Main Camera");
    cameraObject.tag = engine::Camera::MainCameraTag;
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographic = true;
    cameraObject.transform().localPosition = {0, 1, -8};
    engine::GameObject& trail = E().CreateObject("Trail");
    auto& follow = trail.AddComponent<TrailCursorFollow>();
    harness->MoveTo({360, 640});
    // This is depth along z from the camera at z = -8, which puts the trail on the plane z = 0
    // and, for a pointer at the screen's centre, at the camera's own x and y.
    EXPECT_FLOAT_EQ(follow.cameraDistance(), 8);
    const engine::Vector3 p = trail.transform().position();
    EXPECT_NEAR(p.x, 0, 1e-4f);
    EXPECT_NEAR(p.y, 1, 1e-4f);
    EXPECT_NEAR(p.z, 0, 1e-4f);
}

}  // namespace
}  // namespace flow_screens_test
