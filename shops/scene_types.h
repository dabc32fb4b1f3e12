// The shops' component types for scene files (scene_registry.h), under
// their class names.
#pragma once

#include "platform/scene_registry.h"

// ShopTabsController, ShopContourTabController, PolishShopController,
// PolishShopMachineElem, ShopWindow, ShopScreen, ShopPurchaseRecovery.
void RegisterShopsSceneTypes(engine::SceneRegistry& registry);
