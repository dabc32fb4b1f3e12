/*
 * Passes one scene registry through the registration functions of the engine, the UI and the game
 * layers, so that scene files can name their types.
 */
#include "content/scene_types.h"

#include "ads/scene_types.h"
#include "analytics/scene_types.h"
#include "content/release_game/scene_types.h"
#include "cutting/scene_types.h"
#include "flow/scene_types.h"
#include "melting/scene_types.h"
#include "notifications/scene_types.h"
#include "orders/scene_types.h"
#include "platform/scene_types.h"
#include "player/scene_types.h"
#include "polishing/scene_types.h"
#include "shops/scene_types.h"
#include "ui/scene_types.h"

namespace content {

void RegisterSceneTypes(engine::SceneRegistry& registry) {
    // The showcase makes the engine, animation and UI calls too, so these may reach one registry
    // more than once. The showcase's own types are not in this list; its screen registers them
    // itself.
    engine::RegisterEngineSceneTypes(registry);
    engine::RegisterPhysicsSceneTypes(registry);
    engine::RegisterAnimationSceneTypes(registry);
    ui::RegisterSceneTypes(registry);
    BaseModule::RegisterSceneTypes(registry);
    Statistics::RegisterSceneTypes(registry);
    AdsModule::RegisterSceneTypes(registry);
    RegisterFlowSceneTypes(registry);
    RegisterCuttingSceneTypes(registry);
    RegisterPolishingSceneTypes(registry);
    RegisterMeltingSceneTypes(registry);
    RegisterShopsSceneTypes(registry);
    RegisterOrdersSceneTypes(registry);
    RegisterPlayerSceneTypes(registry);
    notifications::RegisterSceneTypes(registry);
    release_game::RegisterReleaseGameSceneTypes(registry);
}

}  // namespace content
