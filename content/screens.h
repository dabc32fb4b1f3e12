// Every screen of the game, registered with the engine by name.
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace content {

// Registers every screen the game has.
void RegisterScreens(engine::Engine& engine);

// The screen a normal start opens.
std::string FirstScreen();

}  // namespace content
