/*
 * Tells a scene registry which component class stands behind each type name of the crafting flow.
 * The one function first adds the ad types that the flow's screens rely on, then binds the flow's
 * own classes one after another.
 */
#include "flow/scene_types.h"

#include "ads/scene_types.h"
#include "flow/animation_events.h"
#include "flow/final_screen_controller.h"
#include "flow/game_controller.h"
#include "flow/idle_checker.h"
#include "flow/loading.h"
#include "flow/money_progress.h"
#include "flow/restart_confirmation.h"
#include "flow/sound_button.h"
#include "flow/object_clicker.h"
#include "flow/order_screen_controller.h"
#include "flow/progressbar_controller.h"
#include "flow/screen_fit.h"
#include "flow/transform_behaviours.h"
#include "flow/user_money_controller.h"

void RegisterFlowSceneTypes(engine::SceneRegistry& r) {
    // A repeated call ends here, before the ad types or the components below would be added a
    // second time.
    if (!r.FirstTime("flow")) return;
    // The screens' ad placement holders and buttons.
    AdsModule::RegisterSceneTypes(r);
    // The string is the name scene files use, so changing it breaks the scenes that hold the old
    // one. A new flow component needs its own line here and its header above.
    r.AddComponentType<Loading>("Loading");
    r.AddComponentType<GameController>("GameController");
    r.AddComponentType<OrderScreenController>("OrderScreenController");
    r.AddComponentType<FinalScreenController>("FinalScreenController");
    r.AddComponentType<ProgressbarController>("ProgressbarController");
    r.AddComponentType<MoneyProgress>("MoneyProgress");
    r.AddComponentType<RestartConfirmation>("RestartConfirmation");
    r.AddComponentType<SoundButton>("SoundButton");
    r.AddComponentType<UserMoneyController>("UserMoneyController");
    r.AddComponentType<IdleChecker>("IdleChecker");
    r.AddComponentType<AfkChecker>("AfkChecker");
    r.AddComponentType<ObjectClicker>("ObjectClicker");
    r.AddComponentType<CameraFollower>("CameraFollower");
    r.AddComponentType<Rotator>("Rotator");
    r.AddComponentType<TrailCursorFollow>("TrailCursorFollow");
    // This type and the next share flow/screen_fit.h, so neither has a header under its own name.
    r.AddComponentType<CameraResizer>("CameraResizer");
    r.AddComponentType<CanvasScaleHelper>("CanvasScaleHelper");
    r.AddComponentType<CharacterContainerEvents>("CharacterContainerEvents");
    r.AddComponentType<GreatTextEvents>("GreatTextEvents");
    r.AddComponentType<StoneContainerAnimEvents>("StoneContainerAnimEvents");
}
