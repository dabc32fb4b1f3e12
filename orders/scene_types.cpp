/*
 * Pairs component classes with the text names under which a scene registry knows them. The
 * registry is first asked whether the "orders" group is new to it, and a false answer ends the
 * call before anything is added.
 */
#include "orders/scene_types.h"

#include "orders/chest_button_controller.h"
#include "orders/chest_popup_controller.h"
#include "orders/chests_controller.h"
#include "orders/coin_animation_events.h"
#include "orders/coins_spawner.h"
#include "orders/complex_order_controller.h"
#include "orders/complex_order_progress.h"
#include "orders/decors_configs.h"
#include "orders/key_controller.h"
#include "orders/keys_container_controller.h"
#include "orders/keys_manager.h"
#include "orders/new_decor_popup.h"
#include "orders/new_tool_popup.h"
#include "orders/order_completed_popup.h"
#include "orders/popups_manager.h"

void RegisterOrdersSceneTypes(engine::SceneRegistry& r) {
    if (!r.FirstTime("orders")) return;
    // The registered name leaves out the orders namespace, here and for CoinAnimationEvents.
    r.AddComponentType<orders::CoinsSpawner>("CoinsSpawner");
    r.AddComponentType<orders::CoinAnimationEvents>("CoinAnimationEvents");
    // The name is a separate string, so renaming a class does not change it; both have to be kept
    // in step by hand.
    r.AddComponentType<DecorsConfigs>("DecorsConfigs");
    r.AddComponentType<PopupsManager>("PopupsManager");
    r.AddComponentType<OrderCompletedPopup>("OrderCompletedPopup");
    r.AddComponentType<NewToolPopup>("NewToolPopup");
    r.AddComponentType<NewDecorPopup>("NewDecorPopup");
    r.AddComponentType<ComplexOrderController>("ComplexOrderController");
    r.AddComponentType<ComplexOrderProgress>("ComplexOrderProgress");
    r.AddComponentType<KeysManager>("KeysManager");
    r.AddComponentType<ChestsController>("ChestsController");
    r.AddComponentType<KeyController>("KeyController");
    r.AddComponentType<KeysContainerController>("KeysContainerController");
    r.AddComponentType<ChestPopupController>("ChestPopupController");
    r.AddComponentType<ChestButtonController>("ChestButtonController");
    // This class has no header of its own name above; its declaration arrives through one of the
    // other includes, so check this line before removing any of them.
    r.AddComponentType<PoofAnimationsEvents>("PoofAnimationsEvents");
}
