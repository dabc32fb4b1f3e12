// The showcase screen is content/data/screens/showcase.json; this registers
// the types and generators it names and the screen itself.
#include "content/showcase/showcase.h"

#include "content/showcase/scene_types.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/scene_data.h"
#include "platform/scene_types.h"

namespace content {

namespace {

constexpr const char* kShowcaseFile = "screens/showcase";  // resource name of the screen file

void RegisterTypes(engine::Engine& e) {
    auto& r = e.GetService<engine::SceneRegistry>();
    engine::RegisterEngineSceneTypes(r);
    engine::RegisterAnimationSceneTypes(r);
    ui::RegisterSceneTypes(r);
    RegisterShowcaseSceneTypes(r);
}

}  // namespace

void BuildShowcase(engine::Engine& e) {
    RegisterTypes(e);
    if (std::optional<std::string> text = engine::Resources::LoadText(kShowcaseFile))
        engine::BuildScene(e, *text, kShowcaseFile);
}

void RegisterShowcase(engine::Engine& e) {
    RegisterTypes(e);
    e.RegisterScreen(kShowcaseScreen, BuildShowcase);
}

}  // namespace content
