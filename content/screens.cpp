#include "content/screens.h"

#include "content/release_game/release_game.h"
#include "platform/engine.h"

namespace content {

void RegisterScreens(engine::Engine& engine) {
    // A screen with nothing on it, for runs that only need the engine.
    engine.RegisterScreen("Empty", [](engine::Engine&) {});
    RegisterReleaseGame(engine);
}

// Until the loading screen exists, the game opens on the game screen.
std::string FirstScreen() { return kGameScreen; }

}  // namespace content
