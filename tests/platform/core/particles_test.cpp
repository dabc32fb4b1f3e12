// Particle systems simulated by the engine each frame.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/particles.h"

namespace {

using engine::ParticleSystem;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

class Particles : public ::testing::Test {
protected:
    // A system that only does what each test sets (set before it is enabled,
    // as a scene builder does).
    ParticleSystem& Make(const char* name = "PS", engine::Transform* parent = nullptr) {
        // The build scope lasts until Make returns, so playOnAwake is already false when the
        // system is enabled. The long lifetime and zero speed keep particles alive and still
        // unless a test changes them.
        auto scope = e.BeginBuild();
        auto& ps = e.CreateObject(name, parent).AddComponent<ParticleSystem>();
        ps.playOnAwake = false;
        ps.rateOverTime = 0;
        ps.startLifetime = 10.0f;
        ps.startSpeed = 0.0f;
        ps.randomSeed = 1;
        return ps;
    }
    // Rounds to the nearest whole number of frames, so 0.5 s is 30 steps and float error cannot
    // drop one.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) e.Step(kFrame);
    }
    engine::Engine e;
};

TEST_F(Particles, ABurstEmitsItsCountAndANonLoopingSystemEndsAfterItsParticles) {
    auto& ps = Make();
    ps.looping = false;
    ps.duration = 0.5f;
    ps.startLifetime = 1.0f;
    ps.bursts = {{0.0f, 25}};
    e.Step(kFrame);
    EXPECT_EQ(ps.particleCount(), 0);  // not playing yet
    ps.Play();
    EXPECT_TRUE(ps.isPlaying());
    e.Step(kFrame);
    EXPECT_EQ(ps.particleCount(), 25);
    // With the step above this makes 37 frames, about 0.62 s: past the 0.5 s cycle but within the
    // 1 s lifetime. The next 30 frames reach about 1.12 s, when the burst has died.
    Run(0.6f);
    EXPECT_EQ(ps.particleCount(), 25);  // the cycle is over; the particles still live
    // A system counts as playing while particles remain, even though emission has ended.
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_FALSE(ps.isEmitting());
    Run(0.5f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.isStopped());
    // Playing again starts a new cycle.
    ps.Play();
    e.Step(kFrame);
    EXPECT_EQ(ps.particleCount(), 25);
}

TEST_F(Particles, EmissionFollowsTheRateAndLoopingRepeatsBursts) {
    struct Case {
        const char* what;
        float rate;
        float duration;
        std::vector<engine::ParticleBurst> bursts;
        float seconds;
        int expected;
    };
    // The repeated burst emits 4 particles 3 times, 0.2 s apart, at 0.1, 0.3 and 0.5 s, which
    // gives 12. The last row adds 20 from the rate to 5 from the burst.
    const Case cases[] = {
        {"rate only", 30, 5, {}, 1.0f, 30},
        {"burst each cycle", 0, 0.5f, {{0, 10}}, 1.2f, 30},  // cycles start at 0, 0.5, 1.0
        {"repeated burst", 0, 5, {{0.1f, 4, 3, 0.2f}}, 1.0f, 12},
        {"rate and burst", 20, 5, {{0.5f, 5}}, 1.0f, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& ps = Make(c.what);
        ps.rateOverTime = c.rate;
        ps.duration = c.duration;
        ps.bursts = c.bursts;
        ps.Play();
        Run(c.seconds);
        // A tolerance of one allows for the rate's rounding at the final frame.
        EXPECT_NEAR(ps.particleCount(), c.expected, 1);
        // Removes the system so that later rows do not go on stepping it.
        e.DestroyImmediate(ps.gameObject());
    }
}

TEST_F(Particles, StopEndsEmissionAndClearRemovesParticles) {
    auto& ps = Make();
    ps.rateOverTime = 60;
    ps.Play();
    Run(0.5f);
    const int n = ps.particleCount();
    EXPECT_GT(n, 20);
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    Run(0.5f);
    // The counts can match exactly because the 10 s lifetime from Make outlasts the run.
    EXPECT_EQ(ps.particleCount(), n);  // no new ones; the old ones live on
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isStopped());
    ps.Play();
    Run(0.25f);
    ps.Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.particleCount(), 0);
}

// Passing false limits the call to the system itself. Without an argument, Play and Stop go down
// to the child.
TEST_F(Particles, ControlsReachChildSystemsUnlessToldOtherwise) {
    auto& parent = Make("Parent");
    auto& child = Make("Child", &parent.transform());
    parent.Play(false);
    EXPECT_TRUE(parent.isPlaying());
    EXPECT_FALSE(child.isPlaying());
    parent.Play();
    EXPECT_TRUE(child.isPlaying());
    parent.Stop();
    EXPECT_FALSE(child.isPlaying());
}

TEST_F(Particles, PlayOnAwakeStartsOnEveryEnableAndDisabledSystemsRest) {
    auto& ps = Make();
    ps.rateOverTime = 60;
    ps.playOnAwake = true;
    // Make has already enabled the system with playOnAwake off, so it must be switched off and on
    // for the new value to take effect.
    ps.gameObject().SetActive(false);
    ps.gameObject().SetActive(true);
    EXPECT_TRUE(ps.isPlaying());
    Run(0.5f);
    const int n = ps.particleCount();
    ps.gameObject().SetActive(false);
    Run(0.5f);
    EXPECT_EQ(ps.particleCount(), n);
}

TEST_F(Particles, StartDelayPostponesAndPauseFreezes) {
    auto& ps = Make();
    ps.startDelay = 0.5f;
    ps.bursts = {{0.0f, 5}};
    // The burst comes at about 0.5 s and is about 0.1 s old when paused. Had it aged during the 1
    // s pause it would be gone, as it lives 0.3 s. The 0.4 s after resuming is enough to end it.
    ps.startLifetime = 0.3f;
    ps.Play();
    Run(0.4f);
    EXPECT_EQ(ps.particleCount(), 0);
    Run(0.2f);
    EXPECT_EQ(ps.particleCount(), 5);
    ps.Pause();
    EXPECT_TRUE(ps.isPaused());
    Run(1.0f);
    EXPECT_EQ(ps.particleCount(), 5);  // paused particles do not age
    ps.Play();
    Run(0.4f);
    EXPECT_EQ(ps.particleCount(), 0);
}

// Start speed is zero, so gravity alone moves the particles. Sixty steps fall about 4.99 units
// against the exact 4.905, well inside the 0.2 tolerance.
TEST_F(Particles, ParticlesMoveUnderGravityInTheirSimulationSpace) {
    auto& local = Make("Local");
    local.gravityModifier = 1.0f;
    local.shape = engine::ParticleShape::Point;
    local.Emit(1);
    auto& world = Make("World");
    world.simulationSpace = engine::SimulationSpace::World;
    world.shape = engine::ParticleShape::Point;
    world.Emit(1);
    Run(1.0f);
    // Fallen about g t^2 / 2 (explicit steps fall a little further).
    EXPECT_NEAR(local.WorldPosition(local.particles()[0]).y, -9.81f / 2, 0.2f);
    // Moving the emitter carries local particles along, not world ones.
    local.transform().localPosition = {10, 0, 0};
    world.transform().localPosition = {10, 0, 0};
    EXPECT_NEAR(local.WorldPosition(local.particles()[0]).x, 10, 1e-4);
    EXPECT_NEAR(world.WorldPosition(world.particles()[0]).x, 0, 1e-4);
}

TEST_F(Particles, CountIsCappedAndValuesBlendOverLifetime) {
    auto& ps = Make();
    ps.maxParticles = 8;
    // Emit asks for 20 but stops at the cap of 8 instead of replacing older particles or failing.
    ps.Emit(20);
    EXPECT_EQ(ps.particleCount(), 8);
    ps.Clear();
    ps.startLifetime = 2.0f;
    ps.startSize = 1.0f;
    ps.sizeOverLifetimeEnd = 0.0f;
    ps.startColor = {1, 0.5f, 0, 1};
    ps.colorOverLifetimeEnd = {1, 1, 1, 0};
    ps.Emit(1);
    Run(1.0f);
    const engine::Particle& p = ps.particles()[0];
    // At 1 s of a 2 s life the size is halfway from 1 to 0. The end colour acts as a factor on the
    // start colour, beginning at white: alpha is 1 times 0.5, and green stays 0.5 times 1. A plain
    // blend towards the end colour would give green 0.75.
    EXPECT_NEAR(ps.CurrentSize(p), 0.5f, 0.02f);
    EXPECT_NEAR(ps.CurrentColor(p).a, 0.5f, 0.02f);
    EXPECT_NEAR(ps.CurrentColor(p).g, 0.5f, 1e-4);
}

TEST_F(Particles, ShapesEmitWhereTheySay) {
    auto& ps = Make();
    ps.shape = engine::ParticleShape::Sphere;
    ps.shapeRadius = 2.0f;
    ps.Emit(200);
    for (const auto& p : ps.particles()) EXPECT_LE(p.position.Magnitude(), 2.0f + 1e-4f);
    ps.Clear();
    ps.shape = engine::ParticleShape::Cone;
    ps.shapeRadius = 0.0f;
    ps.coneAngle = 30.0f;
    ps.startSpeed = 1.0f;
    ps.Emit(200);
    // With zero radius and unit speed, a direction at most 30 degrees from the z axis has a z
    // velocity of at least cos 30, about 0.866. The small margin covers float error.
    for (const auto& p : ps.particles()) EXPECT_GE(p.velocity.z, std::cos(30.0f * engine::Deg2Rad) - 1e-3f);
}

}  // namespace
