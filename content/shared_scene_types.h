// What more than one screen's scene file names (the showcase's and the game
// screen's), registered by whichever screen asks first.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/scene_registry.h"

namespace content {

// A screen's ambient light: the engine's render settings are no object of
// the scene, so a component sets them when the screen is built.
class AmbientLight : public engine::ComponentOf<AmbientLight> {
public:
    engine::Color sky{0.78f, 0.80f, 0.86f};
    engine::Color ground{0.46f, 0.42f, 0.40f};
    template <class V>
    void Fields(V& v) {
        v("sky", sky);
        v("ground", ground);
    }
    void Awake() override;
};

// What more than one screen's file names, registered once whichever screen
// asks first: AmbientLight and the generator
//   "wood_texture"  size (content/showcase/textures.h MakeWoodTexture)
void RegisterSharedSceneTypes(engine::SceneRegistry& registry);

}  // namespace content
