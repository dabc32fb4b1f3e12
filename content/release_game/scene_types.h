// What content/data/screens/release_game.json names: the game screen's own
// behaviours and its asset generators (generators.cpp), for the scene
// registry (scene_registry.h).
#pragma once

#include "platform/scene_registry.h"

namespace content::release_game {

// SliderPercentLabel, the shared types (content/shared_scene_types.h) and
// every generator below; once per registry.
void RegisterReleaseGameSceneTypes(engine::SceneRegistry& registry);

// Pictures:
//   "icon"             name (icons.h MakeIcon)
//   "wall_sprite"      wall: workshop, polish
//   "tool_icon"        tool (felt_pad, rotary, diamond_file, laser), silhouette (false)
//   "client_sprite"    look (lady, gentleman, granny, student), part (hair_back,
//                      hair_front, body, head, face, face_happy, face_sad)
//   "contour_sprite"   contour (key), kind: outline, small, shop, order
//   "decoration_sprite" decoration (vase, jewel_box, desk_lamp, cactus, cat,
//                      mirror, crystal_ball, candle), kind: table (default), chest
// Textures: "dirt_mask" seed (11), "frost_texture" seed (5); "wood_texture" is
// shared with the showcase (content/shared_scene_types.h).
// Meshes:
//   "gem_mesh"         contour (shown as its reference object shows it)
//   "shell_mesh"       seed
//   "ring_mesh"        part (band, bezel, claw0..3, gallery, shoulder_left,
//                      shoulder_right), contour (all but band)
//   "box_mesh"         size, uvScale ([1, 1])
//   "cylinder_mesh"    radius, height, segments (24)
// Animator controllers (animations.h): "camera_rig_controller",
// "stone_container_controller" hoverY seatY, "pulse_controller",
// "great_text_controller", "new_money_controller", "walk_controller" fromX
// toX seconds, "client_controller" headY, "hand_swipe_controller" from to
// seconds, "hand_rub_controller" centre radius seconds, "sway_controller"
// degrees seconds, "breathe_controller" amount seconds, "sparks_controller".
void RegisterReleaseGameGenerators(engine::SceneRegistry& registry);

}  // namespace content::release_game
