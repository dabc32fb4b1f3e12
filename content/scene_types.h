// Everything the game's scene files name, from every layer: one call for
// whoever sets up an engine that loads the game's screens.
#pragma once

#include "platform/scene_registry.h"

namespace content {

// The engine's, the UI toolkit's, animation's and physics' types and
// generators, the game layers' component types (flow, cutting, polishing,
// the UI framework, analytics) and the game screen's own.
void RegisterSceneTypes(engine::SceneRegistry& registry);

}  // namespace content
