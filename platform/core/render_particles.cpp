// Particle simulation (see platform/particles.h).
#include <algorithm>
#include <cmath>

#include "platform/core/render_effects.h"
#include "platform/engine.h"
#include "platform/particles.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;       // units per second squared
constexpr float kMinDuration = 0.01f;   // seconds; guards the cycle loop

// The counter is shared, so a system's seed depends on the order in which systems first ask for
// one.
std::uint32_t NextSystemSeed() {
    // Different systems get different sequences; the same run gets the same ones.
    static std::uint32_t counter = 0x9E3779B9u;
    counter = counter * 1664525u + 1013904223u;
    return counter;
}

std::vector<ParticleSystem*> SelfAndChildren(ParticleSystem& self, bool withChildren) {
    if (!withChildren) return {&self};
    return self.GetComponentsInChildren<ParticleSystem>(true);
}

}  // namespace

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* s : SelfAndChildren(*this, withChildren)) s->PlaySelf();
}

// A paused system resumes with its timers intact, and one in mid-cycle is left alone. A finished
// one-shot whose last particles are still alive starts over, and those particles stay.
void ParticleSystem::PlaySelf() {
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    if (state_ == State::Playing && !cycleDone_) return;
    state_ = State::Playing;
    playTime_ = 0;
    cycleTime_ = 0;
    emitCarry_ = 0;
    cycleDone_ = false;
    freshCycle_ = true;
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    for (ParticleSystem* s : SelfAndChildren(*this, withChildren)) {
        // Without the clear, the remaining particles live out their time, because Simulate still
        // ages them in the Stopped state.
        s->state_ = State::Stopped;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) s->particles_.clear();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* s : SelfAndChildren(*this, withChildren))
        if (s->state_ == State::Playing) s->state_ = State::Paused;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* s : SelfAndChildren(*this, withChildren)) s->particles_.clear();
}

// False during the start delay and after a one-shot's cycle has ended, although the state can
// still be Playing in both cases.
bool ParticleSystem::isEmitting() const {
    return state_ == State::Playing && !cycleDone_ && playTime_ >= startDelay;
}

// Works in any state; EmitOne drops whatever would exceed maxParticles.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

// Seeds the source on the first draw, where a randomSeed of 0 means taking the next shared seed. A
// range with equal ends draws nothing, so constant values do not advance the sequence.
float ParticleSystem::RandomRange(MinMax range) {
    if (!seeded_) {
        random_.Seed(randomSeed != 0 ? randomSeed : NextSystemSeed());
        seeded_ = true;
    }
    return range.min == range.max ? range.min : random_.Range(range.min, range.max);
}

void ParticleSystem::EmitOne() {
    if (particleCount() >= maxParticles) return;
    // The shape code below uses random_ directly and would otherwise bypass the seeding.
    RandomRange(0.0f);  // seeds the source on first use
    Vector3 pos, dir{0, 0, 1};
    switch (shape) {
        case ParticleShape::Point:
            dir = random_.OnUnitSphere();
            break;
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            dir = random_.OnUnitSphere();
            if (shape == ParticleShape::Hemisphere && dir.z < 0) dir.z = -dir.z;
            // The cube root spreads positions evenly through the volume: a draw of 0.125 lands at
            // half the radius, which encloses an eighth of the volume. Without it particles would
            // crowd the centre.
            pos = dir * (shapeRadius * std::cbrt(random_.Value()));
            break;
        }
        case ParticleShape::Cone: {
            const Vector2 d = random_.InsideUnitCircle();
            // The angle stops at 89 degrees because the tangent grows without bound towards 90.
            const float spread = std::tan(std::clamp(coneAngle, 0.0f, 89.0f) * Deg2Rad);
            pos = Vector3{d.x * shapeRadius, d.y * shapeRadius, 0};
            if (shapeRadius > 0) {
                // The same disc point sets position and direction, so particles at the centre go
                // straight and those at the rim lean out by the full cone angle.
                dir = Vector3{d.x * spread, d.y * spread, 1}.Normalized();
            } else {
                const Vector2 e = random_.InsideUnitCircle();
                dir = Vector3{e.x * spread, e.y * spread, 1}.Normalized();
            }
            break;
        }
        // The box is centred on the origin, and particles keep the default +z direction.
        case ParticleShape::Box:
            pos = Vector3{(random_.Value() - 0.5f) * boxSize.x, (random_.Value() - 0.5f) * boxSize.y,
                          (random_.Value() - 0.5f) * boxSize.z};
            break;
    }
    Particle p;
    p.velocity = dir * RandomRange(startSpeed);
    p.position = pos;
    // World-space particles are converted once, at birth, so later moves of the transform do not
    // carry them along.
    if (simulationSpace == SimulationSpace::World) {
        p.position = transform().TransformPoint(pos);
        p.velocity = transform().TransformDirection(p.velocity);
    }
    // The lower limit keeps age / lifetime in CurrentSize and CurrentColor from dividing by zero.
    p.lifetime = std::max(0.001f, RandomRange(startLifetime));
    p.startSize = RandomRange(startSize);
    p.rotation = RandomRange(startRotation);
    p.angularVelocity = RandomRange(angularVelocity);
    p.startColor = randomStartColor ? Color::Lerp(startColor, startColorMax, random_.Value()) : startColor;
    particles_.push_back(p);
}

void ParticleSystem::RunBursts(float from, float to) {
    for (const ParticleBurst& b : bursts)
        for (int k = 0; k < std::max(1, b.cycles); ++k) {
            const float t = b.time + static_cast<float>(k) * b.interval;
            // The window leaves out its start and includes its end, so a burst on the border of
            // two steps fires once: with steps 0 to 0.1 and 0.1 to 0.2, a burst at 0.1 belongs to
            // the first. A fresh cycle includes its start too, or a burst at time 0 would be lost.
            if ((t > from || (freshCycle_ && t >= from)) && t <= to) Emit(b.count);
        }
}

void ParticleSystem::Simulate(float dt) {
    if (state_ == State::Paused || dt < 0) return;

    // Age and move the living particles.
    Vector3 gravity{0, -kGravity * gravityModifier, 0};
    // Local particles store local velocities, so the world's downward pull is turned into the same
    // space.
    if (simulationSpace == SimulationSpace::Local) gravity = transform().InverseTransformDirection(gravity);
    // With drag 2 and a step of 0.1, 0.8 of the velocity stays. The floor of 0 lets strong drag
    // stop a particle but not reverse it.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    // Removal comes before emission, so the dead free their places under maxParticles and newborns
    // are not aged in this step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (state_ != State::Playing) return;

    // Emission over the part of this step that lies after the start delay.
    playTime_ += dt;
    // With a delay of 0.5, a step of 0.2 that brings playTime_ to 0.6 emits for 0.1 only.
    float remaining = std::min(dt, playTime_ - startDelay);
    const float cycle = std::max(duration, kMinDuration);
    while (remaining >= 0 && !cycleDone_ && playTime_ >= startDelay) {
        // Steps are cut at the cycle's end, so a long frame can span several cycles: 2.5 seconds
        // of a looping 1-second cycle run as 1, 1 and 0.5.
        const float step = std::min(remaining, cycle - cycleTime_);
        RunBursts(cycleTime_, cycleTime_ + step);
        freshCycle_ = false;
        emitCarry_ += rateOverTime * step;
        // The fraction is carried over: a rate of 10 over 0.25 seconds gives 2.5, so 2 are emitted
        // now and 3 in the next equal step.
        const int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
        cycleTime_ += step;
        remaining -= step;
        if (cycleTime_ >= cycle) {
            if (looping) {
                cycleTime_ = 0;
                freshCycle_ = true;
            } else {
                cycleTime_ = cycle;
                cycleDone_ = true;
            }
        }
        // A remainder of exactly zero still meets the loop condition, so without this exit the
        // loop could repeat zero-length steps forever.
        if (remaining <= 0) break;
    }
    // A one-shot counts as Playing until its last particle is gone.
    if (cycleDone_ && particles_.empty()) state_ = State::Stopped;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == SimulationSpace::World ? p.position : transform().TransformPoint(p.position);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    const float t = Clamp01(p.age / p.lifetime);
    // With a start size of 2 and a lifetime scale from 1 to 0, the size at half life is 1.
    return p.startSize * Lerp(sizeOverLifetimeStart, sizeOverLifetimeEnd, t);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    const float t = Clamp01(p.age / p.lifetime);
    const Color over = Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t);
    return {p.startColor.r * over.r, p.startColor.g * over.g, p.startColor.b * over.b, p.startColor.a * over.a};
}

void ParticleSystem::OnEnable() {
    engine().GetService<detail::EffectsSimulation>().Add(this);
    if (playOnAwake) {
        // Stopping first makes PlaySelf begin a new cycle; it would otherwise resume a paused one
        // or return early.
        state_ = State::Stopped;
        PlaySelf();
    }
}

void ParticleSystem::OnDisable() {
    if (auto* sim = engine().FindService<detail::EffectsSimulation>()) sim->Remove(this);
}

}  // namespace engine
