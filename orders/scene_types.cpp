#include "orders/scene_types.h"

#include "orders/coin_animation_events.h"
#include "orders/coins_spawner.h"
#include "orders/decors_configs.h"
#include "orders/new_decor_popup.h"
#include "orders/new_tool_popup.h"
#include "orders/order_completed_popup.h"
#include "orders/popups_manager.h"

void RegisterOrdersSceneTypes(engine::SceneRegistry& r) {
    if (!r.FirstTime("orders")) return;
    r.AddComponentType<orders::CoinsSpawner>("CoinsSpawner");
    r.AddComponentType<orders::CoinAnimationEvents>("CoinAnimationEvents");
    r.AddComponentType<DecorsConfigs>("DecorsConfigs");
    r.AddComponentType<PopupsManager>("PopupsManager");
    r.AddComponentType<OrderCompletedPopup>("OrderCompletedPopup");
    r.AddComponentType<NewToolPopup>("NewToolPopup");
    r.AddComponentType<NewDecorPopup>("NewDecorPopup");
}
