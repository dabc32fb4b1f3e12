// The game screen is content/data/screens/release_game.json; this registers
// the types and generators it names and the screen itself.
#include "content/release_game/release_game.h"

#include "content/scene_types.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "platform/scene_data.h"

namespace content {

namespace {

// Every layer's types: the screen names components of all of them. Each
// registration runs once per registry, so other screens may ask again.
void RegisterTypes(engine::Engine& e) { RegisterSceneTypes(e.GetService<engine::SceneRegistry>()); }

}  // namespace

void BuildReleaseGame(engine::Engine& e) {
    RegisterTypes(e);
    // The stone's cut collider sits on a named layer of its own.
    engine::Physics::RegisterLayers();
    if (std::optional<std::string> text = engine::Resources::LoadText(kGameScreenResource))
        engine::BuildScene(e, *text, kGameScreenResource);
}

void RegisterReleaseGame(engine::Engine& e) {
    RegisterTypes(e);
    e.RegisterScreen(kGameScreen, BuildReleaseGame);
}

}  // namespace content
