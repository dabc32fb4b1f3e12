/*
 * Registers the scene types that several screens share and applies a scene's ambient colours to
 * the engine.
 */
#include "content/shared_scene_types.h"

#include "content/showcase/textures.h"
#include "platform/engine.h"
#include "platform/light.h"

namespace content {

void AmbientLight::Awake() {
    auto& settings = engine().GetService<engine::RenderSettings>();
    settings.ambientSky = sky;
    settings.ambientGround = ground;
}

void RegisterSharedSceneTypes(engine::SceneRegistry& registry) {
    // Several screens call this, so the key lets the first call through and later ones add nothing
    // twice.
    if (!registry.FirstTime("content_shared")) return;
    registry.AddComponentType<AmbientLight>("AmbientLight");
    registry.AddGenerator<engine::Texture2D>(
        "wood_texture", [](engine::GeneratorArgs& a) { return MakeWoodTexture(a.Need<int>("size")); });
}

}  // namespace content
