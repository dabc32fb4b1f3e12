#include "content/release_game/scene_types.h"

#include "content/release_game/behaviours.h"

namespace content::release_game {

void RegisterReleaseGameSceneTypes(engine::SceneRegistry& r) {
    r.AddComponentType<SliderPercentLabel>("SliderPercentLabel");
    r.AddComponentType<AmbientLight>("AmbientLight");
    RegisterReleaseGameGenerators(r);
}

}  // namespace content::release_game
