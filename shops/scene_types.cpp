/*
 * Registers the shop's component types by name, so that scene files can refer to them.
 */
#include "shops/scene_types.h"

#include "shops/polish_shop_controller.h"
#include "shops/polish_shop_machine_elem.h"
#include "shops/shop_contour_tab_controller.h"
#include "shops/shop_tabs_controller.h"
#include "shops/shop_window.h"

void RegisterShopsSceneTypes(engine::SceneRegistry& r) {
    // Only the first call for "shops" goes on; a repeated call returns before adding a type twice.
    if (!r.FirstTime("shops")) return;
    r.AddComponentType<ShopTabsController>("ShopTabsController");
    r.AddComponentType<ShopContourTabController>("ShopContourTabController");
    r.AddComponentType<PolishShopController>("PolishShopController");
    r.AddComponentType<PolishShopMachineElem>("PolishShopMachineElem");
    r.AddComponentType<ShopWindow>("ShopWindow");
    r.AddComponentType<ShopScreen>("ShopScreen");
    r.AddComponentType<ShopPurchaseRecovery>("ShopPurchaseRecovery");
}
