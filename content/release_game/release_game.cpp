#include "content/release_game/release_game.h"

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "platform/scene_data.h"

namespace content {

void BuildReleaseGame(engine::Engine& e) {
    // The stone's cut collider sits on a named layer of its own.
    engine::Physics::RegisterLayers();
    engine::BuildSceneFile(e, engine::Resources::folder() / kGameScreenFile);
}

void RegisterReleaseGame(engine::Engine& engine) { engine.RegisterScreen(kGameScreen, BuildReleaseGame); }

}  // namespace content
