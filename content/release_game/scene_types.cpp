/*
 * Registers this screen's component and generators, along with the shared ones, and returns early
 * when the registry has already been through here.
 */
#include "content/release_game/scene_types.h"

#include "content/shared_scene_types.h"
#include "content/release_game/behaviours.h"

namespace content::release_game {

void RegisterReleaseGameSceneTypes(engine::SceneRegistry& r) {
    if (!r.FirstTime("release_game")) return;
    r.AddComponentType<SliderPercentLabel>("SliderPercentLabel");
    RegisterSharedSceneTypes(r);
    RegisterReleaseGameGenerators(r);
}

}  // namespace content::release_game
