#include "orders/scene_types.h"

#include "orders/coin_animation_events.h"
#include "orders/coins_spawner.h"
#include "orders/decors_configs.h"

void RegisterOrdersSceneTypes(engine::SceneRegistry& r) {
    if (!r.FirstTime("orders")) return;
    r.AddComponentType<orders::CoinsSpawner>("CoinsSpawner");
    r.AddComponentType<orders::CoinAnimationEvents>("CoinAnimationEvents");
    r.AddComponentType<DecorsConfigs>("DecorsConfigs");
}
