// Particle effects of the game screen. Each is a new object under `parent`
// at local `position`; bursts play when their object is shown (or when told
// to play) and stop by themselves, loops keep going while shown.
#pragma once

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/particles.h"

namespace content::release_game {

// Chips of stone flying apart (the rough shell bursting, a cut piece).
engine::ParticleSystem& MakeRockBurst(engine::Engine& e, const char* name, engine::Transform* parent,
                                      engine::Vector3 position, engine::Color color, int count, float speed);
// Dust puffs while rubbing (plays while the tool works).
engine::ParticleSystem& MakeDustEffect(engine::Engine& e, const char* name, engine::Transform& parent);
// A burst of glittering stars, played when its object is shown.
engine::ParticleSystem& MakeSparkleBurst(engine::Engine& e, const char* name, engine::Transform& parent,
                                         engine::Vector3 position, engine::Color color, int count);
// A soft glow that keeps shimmering while shown.
engine::ParticleSystem& MakeGlow(engine::Engine& e, const char* name, engine::Transform* parent,
                                 engine::Vector3 position, engine::Color color, float radius);
// Confetti raining down while shown.
engine::ParticleSystem& MakeConfetti(engine::Engine& e, const char* name, engine::Transform* parent,
                                     engine::Vector3 position);
// Hot sparks (a grinder touching the stone).
engine::ParticleSystem& MakeSparks(engine::Engine& e, const char* name, engine::Transform* parent,
                                   engine::Vector3 position);

}  // namespace content::release_game
