/*
 * Adds the decorations catalogue to a scene registry, guarded by FirstTime against repeats.
 */
#include "orders/decors_scene_types.h"

#include "orders/decors_configs.h"

void RegisterDecorsSceneTypes(engine::SceneRegistry& r) {
    if (!r.FirstTime("orders_decors")) return;
    r.AddComponentType<DecorsConfigs>("DecorsConfigs");
}
