// ParticleSystem: simple particle effects simulated on the CPU once per frame
// (after LateUpdate), so tests without a window can count particles.
//
// A system plays for `duration` seconds (again and again when `looping`),
// emitting `rateOverTime` particles per second plus its `bursts`. Each
// particle starts at a point of the emitter `shape` with a speed, size,
// colour, rotation and lifetime picked between the given min and max, then
// moves under gravity and drag, fading and growing from the start to the end
// value of the over-lifetime settings. The renderer draws particles as
// camera-facing squares with `material` (a Particle material; null: soft round
// dots, alpha blended).
//
// States: Play starts (or resumes after Pause) and restarts the timeline when
// stopped; Stop ends emission (particles live on, or are cleared with
// StopEmittingAndClear); a non-looping system stops by itself once its
// duration is over and the last particle is gone. Play, Stop, Pause and Clear
// also act on the systems of child objects unless told otherwise. With
// `playOnAwake` a system plays each time it is enabled.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/material.h"
#include "platform/math.h"
#include "platform/random.h"

namespace engine {

// A value picked uniformly between min and max (equal: a constant).
struct MinMax {
    float min = 0, max = 0;
    constexpr MinMax() = default;
    constexpr MinMax(float constant) : min(constant), max(constant) {}
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}

    template <class V>
    void Fields(V& v) {
        v("min", min);
        v("max", max);
    }
};

struct ParticleBurst {
    float time = 0;        // seconds into the duration
    int count = 30;        // particles per burst
    int cycles = 1;        // how many times it fires
    float interval = 0.1f; // seconds between cycles

    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("count", count);
        v("cycles", cycles);
        v("interval", interval);
    }
};

enum class ParticleShape { Point, Sphere, Hemisphere, Cone, Box };
enum class SimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

template <>
struct EnumNames<ParticleShape> {
    static constexpr std::string_view names[] = {"Point", "Sphere", "Hemisphere", "Cone", "Box"};
};
template <>
struct EnumNames<SimulationSpace> {
    static constexpr std::string_view names[] = {"Local", "World"};
};
template <>
struct EnumNames<ParticleStopBehavior> {
    static constexpr std::string_view names[] = {"StopEmitting", "StopEmittingAndClear"};
};

struct Particle {
    Vector3 position;   // in the simulation space
    Vector3 velocity;   // units per second, simulation space
    float age = 0;      // seconds
    float lifetime = 1; // seconds
    float startSize = 1;
    Color startColor = Color::white();
    float rotation = 0;        // degrees, about the view axis
    float angularVelocity = 0; // degrees per second
};

class ParticleSystem : public ComponentOf<ParticleSystem> {
public:
    // ---- main ----
    float duration = 5.0f;  // seconds of one cycle
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;  // seconds after Play before anything is emitted
    MinMax startLifetime{5.0f};
    MinMax startSpeed{5.0f};
    MinMax startSize{1.0f};
    MinMax startRotation{0.0f};  // degrees
    MinMax angularVelocity{0.0f};
    Color startColor = Color::white();
    Color startColorMax = Color::white();  // each particle picks between startColor and this
    bool randomStartColor = false;
    float gravityModifier = 0.0f;  // multiple of 9.81 units/s^2 downward (world -y)
    float drag = 0.0f;             // share of the speed lost per second
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool useUnscaledTime = false;
    int maxParticles = 1000;

    // ---- emission ----
    float rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;

    // ---- shape (in the system's local space; cones open along +z) ----
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1.0f;
    float coneAngle = 25.0f;   // degrees from the axis
    Vector3 boxSize{1, 1, 1};

    // ---- over lifetime (multiply the start values) ----
    Color colorOverLifetimeStart = Color::white();
    Color colorOverLifetimeEnd = Color::white();
    float sizeOverLifetimeStart = 1.0f;
    float sizeOverLifetimeEnd = 1.0f;

    // ---- rendering ----
    MaterialPtr material;
    int sortingOrder = 0;

    // Seed of the system's own random source (0: a different one per system).
    std::uint32_t randomSeed = 0;

    template <class V>
    void Fields(V& v) {
        v("duration", duration);
        v("looping", looping);
        v("playOnAwake", playOnAwake);
        v("startDelay", startDelay);
        v("startLifetime", startLifetime);
        v("startSpeed", startSpeed);
        v("startSize", startSize);
        v("startRotation", startRotation);
        v("angularVelocity", angularVelocity);
        v("startColor", startColor);
        v("startColorMax", startColorMax);
        v("randomStartColor", randomStartColor);
        v("gravityModifier", gravityModifier);
        v("drag", drag);
        v("simulationSpace", simulationSpace);
        v("useUnscaledTime", useUnscaledTime);
        v("maxParticles", maxParticles);
        v("rateOverTime", rateOverTime);
        v("bursts", bursts);
        v("shape", shape);
        v("shapeRadius", shapeRadius);
        v("coneAngle", coneAngle);
        v("boxSize", boxSize);
        v("colorOverLifetimeStart", colorOverLifetimeStart);
        v("colorOverLifetimeEnd", colorOverLifetimeEnd);
        v("sizeOverLifetimeStart", sizeOverLifetimeStart);
        v("sizeOverLifetimeEnd", sizeOverLifetimeEnd);
        v("material", material);
        v("sortingOrder", sortingOrder);
        v("randomSeed", randomSeed);
    }

    // ---- control ----
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, whatever the state.
    void Emit(int count);
    // Advances the simulation by `seconds` (the engine does this every frame).
    void Simulate(float seconds);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped && particles_.empty(); }
    bool isEmitting() const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return cycleTime_; }  // seconds into the current cycle

    // A particle's current values.
    Vector3 WorldPosition(const Particle& p) const;
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };
    void PlaySelf();
    void EmitOne();
    float RandomRange(MinMax range);
    void RunBursts(float from, float to);

    State state_ = State::Stopped;
    std::vector<Particle> particles_;
    float playTime_ = 0;    // seconds since Play, start delay included
    float cycleTime_ = 0;   // seconds into the current cycle
    float emitCarry_ = 0;   // fraction of a particle owed by the emission rate
    bool cycleDone_ = false;  // a non-looping system finished its cycle
    Random random_;
    bool seeded_ = false;
    bool freshCycle_ = true;  // bursts at the cycle's very start are still due
};

}  // namespace engine
