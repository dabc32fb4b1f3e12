#include "content/screens.h"

#include "platform/engine.h"

namespace content {

void RegisterScreens(engine::Engine& engine) {
    // A screen with nothing on it, for runs that only need the engine.
    engine.RegisterScreen("Empty", [](engine::Engine&) {});
}

std::string FirstScreen() { return "Empty"; }

}  // namespace content
