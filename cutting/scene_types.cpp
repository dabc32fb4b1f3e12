/*
 * Binds each cutting component class to the string that scene files use for it, all in one call on
 * the registry.
 */
#include "cutting/scene_types.h"

#include "cutting/collider_to_mesh.h"
#include "cutting/contour_picker_widget.h"
#include "cutting/rock_part_gravity.h"
#include "cutting/screen_line_renderer.h"
#include "cutting/sharp_collisions.h"
#include "cutting/stones_configs.h"

void RegisterCuttingSceneTypes(engine::SceneRegistry& r) {
    // Repeated calls return here, so several callers may register without adding the types twice.
    if (!r.FirstTime("cutting")) return;
    r.AddComponentType<cutting::StonesConfigs>("StonesConfigs");
    r.AddComponentType<cutting::ScreenLineRenderer>("ScreenLineRenderer");
    r.AddComponentType<cutting::SharpCollisions>("SharpCollisions");
    r.AddComponentType<cutting::CollisionPlaneCtrl>("CollisionPlaneCtrl");
    r.AddComponentType<cutting::ColliderToMesh>("ColliderToMesh");
    // The string is the lookup key; changing it breaks scenes that use it.
    r.AddComponentType<cutting::RockPartGravity>("RockPartGravity");
    r.AddComponentType<ContourPickerWidget>("ContourPickerWidget");
}
