// The UI framework's component types for scene files (scene_registry.h),
// under their class names.
#pragma once

#include "platform/scene_registry.h"

namespace BaseModule {

// LocalizationManager, LocalizedText, LocalizedButton, LocalizedImage,
// ObjectsPool, PoolObject, ResourceManager, Window, WindowsManager,
// PageScrollRect, ProgressBar, UIClickHandler.
void RegisterSceneTypes(engine::SceneRegistry& registry);

}  // namespace BaseModule
