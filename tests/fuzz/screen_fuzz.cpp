// Screen files of the content data: built into a fresh headless engine with
// every type and generator the game registers, as the game screen is built.
// A bad file gives errors naming the place; the objects that were built wake
// up (Awake/OnEnable) and the engine is torn down again.
#include <memory>

#include "content/scene_types.h"
#include "content/screens.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/memory_prefs.h"
#include "platform/physics.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene_data.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::TextOf(data, size);
    engine::ProcessState::ResetAll();
    engine::Platform::Current().prefs = std::make_unique<engine::MemoryPreferences>();
    engine::Random::Shared().Seed(engine::Random::kDefaultSeed);
    engine::Resources::SetFolder(JEWELRY_CONTENT_DATA);
    {
        engine::Engine e;
        e.screen().width = 720;
        e.screen().height = 1280;
        content::RegisterScreens(e);
        content::RegisterSceneTypes(e.GetService<engine::SceneRegistry>());
        engine::Physics::RegisterLayers();
        (void)engine::BuildScene(e, text, "fuzz-screen.json");
    }
    engine::ProcessState::ResetAll();
    engine::Device::Reset();
    return 0;
}
