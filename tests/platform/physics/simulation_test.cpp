// Bodies under gravity, collisions with static colliders, and trigger
// contacts, stepped through the engine's fixed step.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/platform/physics/physics_fixture.h"

namespace physics_test {
namespace {

using namespace engine;

class SimulationTest : public PhysicsTest {};

TEST_F(SimulationTest, BodyUnderGravityFallsAboutFiveMetresInOneSecond) {
    GameObject& ball = Object("Ball", {0, 10, 0});
    ball.AddComponent<BoxCollider>(Vector3{}, Vector3{0.2f, 0.2f, 0.2f});
    Rigidbody& rb = ball.AddComponent<Rigidbody>();
    StepSeconds(1.0f);
    // Free fall: g t^2 / 2 = 4.905 m; stepped integration adds up to one step more.
    EXPECT_NEAR(ball.transform().position().y, 10 - 4.905f, 0.12f);
    EXPECT_NEAR(rb.velocity().y, -9.81f, 0.01f);
    EXPECT_NEAR(ball.transform().position().x, 0.0f, 1e-5f);
}

TEST_F(SimulationTest, KinematicAndWeightlessBodiesDoNotFall) {
    GameObject& held = Object("Held", {0, 5, 0});
    held.AddComponent<BoxCollider>();
    held.AddComponent<Rigidbody>().isKinematic = true;
    GameObject& floating = Object("Floating", {5, 5, 0});
    floating.AddComponent<Rigidbody>().useGravity = false;
    GameObject& bare = Object("Bare", {10, 5, 0});  // a body without colliders still falls
    bare.AddComponent<Rigidbody>();
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(held.transform().position().y, 5.0f);
    EXPECT_FLOAT_EQ(floating.transform().position().y, 5.0f);
    EXPECT_LT(bare.transform().position().y, 4.0f);
}

TEST_F(SimulationTest, BodyComesToRestOnAStaticFloor) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& crate = Object("Crate", {0, 2, 0});
    crate.AddComponent<BoxCollider>(Vector3{}, Vector3{0.5f, 0.5f, 0.5f});
    crate.AddComponent<Rigidbody>().mass = 70;
    StepSeconds(2.0f);
    EXPECT_NEAR(crate.transform().position().y, 0.25f, 0.03f);
}

TEST_F(SimulationTest, ConvexMeshPieceFallsAndItsColliderFollows) {
    GameObject& piece = Object("Piece", {0, 3, 0});
    piece.AddComponent<MeshCollider>(MakeCube(0.5f), true);
    piece.AddComponent<Rigidbody>().mass = 70;
    StepSeconds(0.5f);
    const float y = piece.transform().position().y;
    EXPECT_LT(y, 2.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(engine, Ray{{0, 10, 0}, {0, -1, 0}}, hit, 100));
    EXPECT_NEAR(hit.point.y, y + 0.25f, 0.02f);
}

TEST_F(SimulationTest, MovingTheTransformOfABodyTeleportsIt) {
    GameObject& ball = Object("Ball", {0, 0, 0});
    ball.AddComponent<BoxCollider>();
    Rigidbody& rb = ball.AddComponent<Rigidbody>();
    rb.useGravity = false;
    rb.SetVelocity({1, 0, 0});
    StepSeconds(1.0f);
    EXPECT_NEAR(ball.transform().position().x, 1.0f, 0.03f);
    ball.transform().localPosition = {-20, 0, 0};
    StepSeconds(0.5f);
    EXPECT_NEAR(ball.transform().position().x, -19.5f, 0.03f);
}

TEST_F(SimulationTest, ForcesChangeVelocityByTheirMode) {
    struct Row {
        ForceMode mode;
        float expectedVx;  // after one step, mass 2, push 4
    };
    for (Row row : {Row{ForceMode::Force, 4 * 0.02f / 2}, Row{ForceMode::Acceleration, 4 * 0.02f},
                    Row{ForceMode::Impulse, 2.0f}, Row{ForceMode::VelocityChange, 4.0f}}) {
        GameObject& o = Object("Pushed");
        Rigidbody& rb = o.AddComponent<Rigidbody>();
        rb.mass = 2;
        rb.useGravity = false;
        engine.Step(kStep);  // the body joins the world
        rb.AddForce({4, 0, 0}, row.mode);
        engine.Step(kStep);
        EXPECT_NEAR(rb.velocity().x, row.expectedVx, 1e-4f) << static_cast<int>(row.mode);
        engine.DestroyImmediate(o);
    }
}

// ---- triggers ----

class TriggerTest : public PhysicsTest {
protected:
    // The messages one object received, runs of repeats collapsed, so a
    // contact reads enter, stay, exit.
    static std::vector<std::string> Compact(const std::vector<std::string>& log, const std::string& receiver) {
        std::vector<std::string> out;
        for (const std::string& line : log)
            if (line.rfind(receiver + ": ", 0) == 0 && (out.empty() || out.back() != line)) out.push_back(line);
        return out;
    }
};

TEST_F(TriggerTest, FallingBodyEntersStaysAndLeavesAStaticTrigger) {
    std::vector<std::string> log;
    BoxCollider& gate = Box("Gate", {0, 0, 0}, {2, 0.5f, 2});
    gate.isTrigger = true;
    gate.gameObject().AddComponent<Probe>().log = &log;
    GameObject& ball = Object("Ball", {0, 1.5f, 0});
    ball.AddComponent<BoxCollider>(Vector3{}, Vector3{0.2f, 0.2f, 0.2f});
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<Probe>().log = &log;

    StepSeconds(2.0f);  // through the gate and out below
    EXPECT_EQ(Compact(log, "Gate"), (std::vector<std::string>{"Gate: enter Ball", "Gate: stay Ball", "Gate: exit Ball"}));
    EXPECT_EQ(Compact(log, "Ball"), (std::vector<std::string>{"Ball: enter Gate", "Ball: stay Gate", "Ball: exit Gate"}));
    EXPECT_EQ(log.front(), "Gate: enter Ball");
    EXPECT_EQ(log.back(), "Ball: exit Gate");
    EXPECT_GT(std::count(log.begin(), log.end(), "Gate: stay Ball"), 1);
    EXPECT_LT(ball.transform().position().y, -1.0f) << "a trigger does not stop the body";
}

TEST_F(TriggerTest, StaticCollidersWithoutBodiesRaiseNoContacts) {
    std::vector<std::string> log;
    BoxCollider& gate = Box("Gate", {0, 0, 0});
    gate.isTrigger = true;
    gate.gameObject().AddComponent<Probe>().log = &log;
    Box("Wall", {0.5f, 0, 0});
    StepSeconds(0.1f);
    EXPECT_TRUE(log.empty());
    // A kinematic body makes the pair count.
    GameObject& mover = Object("Mover", {-0.5f, 0, 0});
    mover.AddComponent<BoxCollider>();
    mover.AddComponent<Rigidbody>().isKinematic = true;
    StepSeconds(0.1f);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Gate: enter Mover");
}

TEST_F(TriggerTest, DestroyingOneSideEndsTheContactForTheOther) {
    std::vector<std::string> log;
    BoxCollider& gate = Box("Gate", {0, 0, 0});
    gate.isTrigger = true;
    gate.gameObject().AddComponent<Probe>().log = &log;
    GameObject& stone = Object("Stone", {0.2f, 0, 0});
    stone.AddComponent<BoxCollider>();
    stone.AddComponent<Rigidbody>().isKinematic = true;
    StepSeconds(0.1f);
    ASSERT_EQ(Compact(log, "Gate"), (std::vector<std::string>{"Gate: enter Stone", "Gate: stay Stone"}));
    log.clear();
    engine.Destroy(stone);  // at the end of the next frame, after its fixed step
    StepSeconds(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"Gate: stay Stone", "Gate: exit Stone"}));
}

}  // namespace
}  // namespace physics_test
