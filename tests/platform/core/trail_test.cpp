// Trails record the moving object's positions once per frame and forget
// them after their time.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/trail.h"

namespace {

constexpr float kFrame = 0.1f;

TEST(Trail, RecordsMovesAndForgetsOldPoints) {
    engine::Engine e;
    auto& trail = e.CreateObject("Spark").AddComponent<engine::TrailRenderer>();
    trail.time = 0.45f;
    trail.minVertexDistance = 0.5f;
    e.Step(kFrame);
    EXPECT_EQ(trail.positionCount(), 1);
    trail.transform().localPosition = {0.2f, 0, 0};  // closer than the minimum distance
    e.Step(kFrame);
    EXPECT_EQ(trail.positionCount(), 1);
    for (int i = 1; i <= 3; ++i) {
        trail.transform().localPosition = {static_cast<float>(i), 0, 0};
        e.Step(kFrame);
    }
    ASSERT_EQ(trail.positionCount(), 4);
    EXPECT_EQ(trail.GetPosition(3), (engine::Vector3{3, 0, 0}));
    // Standing still adds nothing; points older than 0.45 s go.
    e.Step(kFrame);
    EXPECT_EQ(trail.positionCount(), 3);
    trail.emitting = false;
    trail.transform().localPosition = {9, 0, 0};
    for (int i = 0; i < 4; ++i) e.Step(kFrame);
    EXPECT_EQ(trail.positionCount(), 0);
    trail.emitting = true;
    e.Step(kFrame);
    EXPECT_EQ(trail.positionCount(), 1);
    trail.Clear();
    EXPECT_EQ(trail.positionCount(), 0);
    EXPECT_EQ(trail.bounds().center, (engine::Vector3{9, 0, 0}));
}

}  // namespace
