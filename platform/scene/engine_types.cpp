#include "platform/camera.h"
#include "platform/light.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/particles.h"
#include "platform/scene_types.h"
#include "platform/sprite_renderer.h"
#include "platform/texture.h"
#include "platform/trail.h"

namespace engine {

void RegisterEngineSceneTypes(SceneRegistry& r) {
    if (!r.FirstTime("engine")) return;
    r.AddComponentType<Camera>("Camera");
    r.AddComponentType<Light>("Light");
    r.AddComponentType<MeshFilter>("MeshFilter");
    r.AddComponentType<MeshRenderer>("MeshRenderer");
    r.AddComponentType<SpriteRenderer>("SpriteRenderer");
    r.AddComponentType<ParticleSystem>("ParticleSystem");
    r.AddComponentType<TrailRenderer>("TrailRenderer");

    r.AddGenerator<Sprite>("sprite", [](GeneratorArgs& a) {
        return MakeSprite(a.Need<std::shared_ptr<Texture2D>>("texture"), a.Get<std::string>("name", "Sprite"),
                          a.Get<float>("pixelsPerUnit", 100.0f));
    });
    r.AddGenerator<Material>("metal_material",
                             [](GeneratorArgs& a) { return MakeMetalMaterial(a.Need<MetalLook>("look")); });
    r.AddGenerator<Material>("gem_material", [](GeneratorArgs& a) {
        return MakeGemMaterial(a.Need<std::string>("name"), a.Need<Color>("color"));
    });
    r.AddGenerator<Material>("dirty_gem_material", [](GeneratorArgs& a) {
        return MakeDirtyGemMaterial(a.Need<std::string>("name"), a.Need<Color>("color"),
                                    a.Get<std::shared_ptr<Texture2D>>("mask", nullptr));
    });
}

}  // namespace engine
