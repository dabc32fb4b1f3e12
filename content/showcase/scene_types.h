// The showcase's entries of the scene registry: its behaviours and the
// generators of its meshes, pictures and animation.
#pragma once

#include "platform/scene_registry.h"

namespace content {

// Components Spinner, Orbiter, PopEventLabel, ShowcaseController,
// AmbientLight; generators:
//   "gradient_texture"    top, bottom (colours), height (128)
//   "wood_texture"        size (with AmbientLight, content/shared_scene_types.h)
//   "soft_dot_texture"    size
//   "rounded_rect_sprite" size, radius, pixelsPerUnit (100)
//   "quad_mesh"           width, height
//   "table_mesh"          radius, thickness, segments (64)
//   "round_gem_mesh"      sides, radius: a gem cut from a regular polygon
//   "torus_mesh"          majorRadius, minorRadius, majorSegments (64), minorSegments (24)
//   "pop_controller"      the label's pop animation with its event
void RegisterShowcaseSceneTypes(engine::SceneRegistry& registry);

}  // namespace content
