/*
 * Registers the rating popup's component type unless FirstTime reports the group as done.
 */
#include "player/scene_types.h"

#include "player/rating_popup_controller.h"

void RegisterPlayerSceneTypes(engine::SceneRegistry& r) {
    if (!r.FirstTime("player")) return;
    r.AddComponentType<RatingPopupController>("RatingPopupController");
}
