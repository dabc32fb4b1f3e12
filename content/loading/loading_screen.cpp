#include "content/loading/loading_screen.h"

#include "content/scene_types.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/scene_data.h"

namespace content {

namespace {

void BuildLoadingScreen(engine::Engine& e) {
    if (std::optional<std::string> text = engine::Resources::LoadText(kLoadingScreenResource))
        engine::BuildScene(e, *text, kLoadingScreenResource);
}

}  // namespace

void RegisterLoadingScreen(engine::Engine& e) {
    // Every layer's types: the screen's icons come from the game screen's generators.
    RegisterSceneTypes(e.GetService<engine::SceneRegistry>());
    e.RegisterScreen(kLoadingScreen, BuildLoadingScreen);
}

}  // namespace content
