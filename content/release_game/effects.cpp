/*
 * Builds preset particle systems for the game screen. Make creates the object with the shared
 * settings, then each public function overwrites what its effect needs and returns the component
 * for the caller to drive or tune. Rock and sparkle bursts pass through OneShot, while dust, glow,
 * confetti and sparks loop on a steady emission rate. Later assignments win, so the helper calls
 * have to stay ahead of the individual settings.
 */
#include "content/release_game/effects.h"

#include "platform/material.h"

namespace content::release_game {

using engine::Color;
using engine::ParticleSystem;
using engine::Vector3;

namespace {

// Simulating in world space keeps particles already emitted from being dragged along when the
// parent moves. The sorting order of 20 is a default that MakeConfetti raises to 30.
ParticleSystem& Make(engine::Engine& e, const char* name, engine::Transform* parent, Vector3 position) {
    engine::GameObject& o = e.CreateObject(name, parent);
    o.transform().localPosition = position;
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.simulationSpace = engine::SimulationSpace::World;
    ps.sortingOrder = 20;
    return ps;
}

// Additive blending lets overlapping particles brighten each other. Only MakeSparks asks for it;
// the other effects leave the component's material as it is.
engine::MaterialPtr Additive(const char* name) {
    auto m = engine::MakeMaterial(name, engine::ShaderKind::Particle);
    m->blend = engine::BlendMode::Additive;
    return m;
}

// With the steady rate at zero, the single burst entry, carrying count, is the only source of
// particles.
void OneShot(ParticleSystem& ps, int count, float duration) {
    ps.looping = false;
    ps.playOnAwake = true;
    ps.duration = duration;
    ps.rateOverTime = 0;
    ps.bursts = {{0.0f, count, 1, 0.1f}};
}

}  // namespace

ParticleSystem& MakeRockBurst(engine::Engine& e, const char* name, engine::Transform* parent, Vector3 position, Color color,
                              int count, float speed) {
    ParticleSystem& ps = Make(e, name, parent, position);
    OneShot(ps, count, 0.8f);
    // Undoes the flag OneShot has just set, so this line must stay after that call: the chips wait
    // for an explicit play.
    ps.playOnAwake = false;
    ps.shape = engine::ParticleShape::Sphere;
    ps.shapeRadius = 0.5f;
    // The slowest chip has half the given speed: a speed of 4 spreads them between 2 and 4.
    ps.startSpeed = {speed * 0.5f, speed};
    ps.startLifetime = {0.5f, 0.9f};
    ps.startSize = {0.06f, 0.16f};
    ps.startRotation = {0, 360};
    ps.angularVelocity = {-200, 200};
    ps.randomStartColor = true;
    ps.startColor = color;
    ps.startColorMax = {0.95f, 0.95f, 0.98f, 1};
    ps.colorOverLifetimeEnd = {1, 1, 1, 0};
    ps.gravityModifier = 0.6f;
    return ps;
}

ParticleSystem& MakeDustEffect(engine::Engine& e, const char* name, engine::Transform& parent) {
    ParticleSystem& ps = Make(e, name, &parent, {});
    // The puffs wait for the caller to start them and, being a loop, go on until they are stopped.
    ps.playOnAwake = false;
    ps.looping = true;
    ps.rateOverTime = 28;
    ps.shape = engine::ParticleShape::Sphere;
    ps.shapeRadius = 0.15f;
    ps.startSpeed = {0.3f, 0.9f};
    ps.startLifetime = {0.4f, 0.8f};
    ps.startSize = {0.08f, 0.2f};
    ps.startColor = {0.85f, 0.78f, 0.7f, 0.8f};
    ps.colorOverLifetimeEnd = {1, 1, 1, 0};
    ps.sizeOverLifetimeEnd = 1.8f;
    ps.gravityModifier = 0.1f;
    return ps;
}

ParticleSystem& MakeSparkleBurst(engine::Engine& e, const char* name, engine::Transform& parent, Vector3 position, Color color,
                                 int count) {
    ParticleSystem& ps = Make(e, name, &parent, position);
    OneShot(ps, count, 1.2f);
    ps.shape = engine::ParticleShape::Sphere;
    ps.shapeRadius = 0.6f;
    ps.startSpeed = {0.6f, 2.2f};
    ps.startLifetime = {0.6f, 1.2f};
    ps.startSize = {0.05f, 0.13f};
    ps.randomStartColor = true;
    ps.startColor = color;
    ps.startColorMax = {1.0f, 0.55f, 0.75f, 1};
    ps.colorOverLifetimeEnd = {1, 1, 1, 0};
    ps.sizeOverLifetimeEnd = 0.3f;
    ps.drag = 1.5f;
    return ps;
}

ParticleSystem& MakeGlow(engine::Engine& e, const char* name, engine::Transform* parent, Vector3 position, Color color,
                         float radius) {
    ParticleSystem& ps = Make(e, name, parent, position);
    ps.looping = true;
    ps.playOnAwake = true;
    // Six a second, living 1.2 seconds on average, keeps about seven particles in view.
    ps.rateOverTime = 6;
    ps.shape = engine::ParticleShape::Sphere;
    ps.shapeRadius = radius;
    ps.startSpeed = {0.02f, 0.1f};
    ps.startLifetime = {0.8f, 1.6f};
    ps.startSize = {0.05f, 0.12f};
    ps.startColor = color;
    ps.colorOverLifetimeStart = {1, 1, 1, 0.9f};
    ps.colorOverLifetimeEnd = {1, 1, 1, 0};
    return ps;
}

ParticleSystem& MakeConfetti(engine::Engine& e, const char* name, engine::Transform* parent, Vector3 position) {
    ParticleSystem& ps = Make(e, name, parent, position);
    ps.looping = true;
    ps.playOnAwake = true;
    ps.duration = 3;
    // At 22 a second and about 3 seconds of life, the steady rain holds around 66 pieces; the
    // burst of 40 below fills the air at the start.
    ps.rateOverTime = 22;
    ps.bursts = {{0.0f, 40, 1, 0.1f}};
    ps.shape = engine::ParticleShape::Box;
    ps.boxSize = {4.5f, 0.2f, 0.5f};
    ps.startSpeed = {0.2f, 0.8f};
    ps.startLifetime = {2.5f, 3.5f};
    ps.startSize = {0.08f, 0.16f};
    ps.startRotation = {0, 360};
    ps.angularVelocity = {-300, 300};
    ps.randomStartColor = true;
    ps.startColor = {1.0f, 0.45f, 0.6f, 1};
    ps.startColorMax = {0.35f, 0.8f, 1.0f, 1};
    ps.gravityModifier = 0.12f;
    ps.drag = 0.6f;
    ps.sortingOrder = 30;
    return ps;
}

ParticleSystem& MakeSparks(engine::Engine& e, const char* name, engine::Transform* parent, Vector3 position) {
    ParticleSystem& ps = Make(e, name, parent, position);
    ps.looping = true;
    ps.playOnAwake = true;
    ps.rateOverTime = 60;
    ps.shape = engine::ParticleShape::Cone;
    ps.coneAngle = 35;
    ps.shapeRadius = 0.05f;
    ps.startSpeed = {2, 4};
    ps.startLifetime = {0.2f, 0.45f};
    ps.startSize = {0.04f, 0.08f};
    ps.startColor = {1.0f, 0.85f, 0.4f, 1};
    // Green and blue fall further than red, so a spark turns from yellow to orange-red while it
    // fades.
    ps.colorOverLifetimeEnd = {1, 0.4f, 0.1f, 0};
    ps.gravityModifier = 0.8f;
    ps.material = Additive("SparkAdd");
    return ps;
}

}  // namespace content::release_game
