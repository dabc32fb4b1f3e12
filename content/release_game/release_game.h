// The game screen "Release_Game": one order from the client's arrival to the
// payout. The whole scene is content/data/screens/release_game.json, laid out
// the way a level designer would in an editor: the long-lived services
// (analytics hub, localization), the catalogues (contours, polishing tools),
// the workshop, the client, the stone's place, every step's objects and
// interface, and the controllers with their settings and scene references
// filled. Code only makes its assets (generators.cpp) and registers them.
//
// Parts that come with later screens (shops, melting, complex orders, the
// tools picker, ads) are not on this screen yet; the controllers take their
// "absent" paths for them.
#pragma once

namespace engine {
class Engine;
}

namespace content {

inline constexpr const char* kGameScreen = "Release_Game";
// The screen's scene file, by resource name (resources.h), and the file it is
// in the content data folder (Resources::folder()).
inline constexpr const char* kGameScreenResource = "screens/release_game";
inline constexpr const char* kGameScreenFile = "screens/release_game.json";

// Registers the screen under kGameScreen.
void RegisterReleaseGame(engine::Engine& engine);
// Builds the screen's objects into the current scene from its file, read
// through Resources.
void BuildReleaseGame(engine::Engine& engine);

}  // namespace content
