// The loading screen "Loading", the screen a normal start opens: the loading
// bar, the privacy-policy panel of the first run, and the services that live
// for the whole run (analytics hub, localization). The whole scene is
// content/data/screens/loading.json; the Loading controller (flow/loading.h)
// starts the session and opens the game screen.
#pragma once

namespace engine {
class Engine;
}

namespace content {

inline constexpr const char* kLoadingScreen = "Loading";
// The screen's scene file, by resource name (resources.h).
inline constexpr const char* kLoadingScreenResource = "screens/loading";

// Registers the screen under kLoadingScreen.
void RegisterLoadingScreen(engine::Engine& engine);

}  // namespace content
