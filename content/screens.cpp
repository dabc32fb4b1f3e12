#include "content/screens.h"

#include "content/loading/loading_screen.h"
#include "content/release_game/release_game.h"
#include "content/showcase/showcase.h"
#include "platform/engine.h"

namespace content {

void RegisterScreens(engine::Engine& engine) {
    // A screen with nothing on it, for runs that only need the engine.
    engine.RegisterScreen("Empty", [](engine::Engine&) {});
    RegisterLoadingScreen(engine);
    RegisterReleaseGame(engine);
    // The renderer and UI showcase, opened with --screen Showcase.
    RegisterShowcase(engine);
}

std::string FirstScreen() { return kLoadingScreen; }

}  // namespace content
