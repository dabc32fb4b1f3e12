// The 3D room of the game screen: the camera on its rig, the lights, the
// workshop backdrops, the counter the client stands behind, and the stone's
// place (rotation, container, stone and ring spawns, the outline picture).
#pragma once

#include <memory>

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/sprite_renderer.h"

namespace content::release_game {

struct Workshop {
    engine::GameObject* cameraRig = nullptr;
    engine::Animator* cameraAnimator = nullptr;   // "Hold", "Shake"
    engine::Camera* camera = nullptr;
    engine::GameObject* lightForCharacter = nullptr;
    engine::GameObject* lightForOthers = nullptr;
    engine::SpriteRenderer* background = nullptr;
    std::shared_ptr<engine::Sprite> backgroundSecond;  // the polishing corner
    engine::Transform* stoneRotation = nullptr;
    engine::Transform* stoneContainer = nullptr;
    engine::Animator* stoneContainerAnimator = nullptr;  // "Connect", "Rotate"
    engine::Transform* stoneSpawn = nullptr;
    engine::Transform* ringSpawn = nullptr;
    engine::SpriteRenderer* stoneContour = nullptr;
};

// Camera rig and lights (scene roots), and the backdrop under `common`
// (objects every step keeps).
void BuildRoom(engine::Engine& e, engine::Transform& common, Workshop& out);
// The stone's place (a root object, hidden in the final step).
void BuildStonePlace(engine::Engine& e, Workshop& out);
// The counter (a template-free object under `parent`) at the client's feet.
engine::GameObject& BuildCounter(engine::Engine& e, engine::Transform& parent, const char* name);

}  // namespace content::release_game
