// The ring of each contour: a metal band facing the camera (turned a little
// for depth) with a head that fits the contour: a bezel along the outline
// behind the girdle, four claws and a gallery down to the band. The band's
// renderer is on the ring's root, so the ring's renderer is the band's; the
// head is a child.
//
// The gem sits with its centre at kRingSeat (ring space) whatever its shape,
// so one stone-connect animation serves every ring.
#pragma once

#include <memory>
#include <string_view>

#include "content/release_game/contour_shapes.h"
#include "platform/mesh.h"
#include "platform/engine.h"

namespace content::release_game {

inline constexpr engine::Vector3 kRingSeat{0, 1.55f, 0};
inline constexpr float kBandRadius = 0.8f;
inline constexpr float kBandThickness = 0.09f;

// One mesh of `shape`'s ring: "band" (the same for every contour), "bezel",
// "claw0" .. "claw3", "gallery" (only rings whose bezel stands clear of the
// band have one), "shoulder_left", "shoulder_right"; nullptr for any other.
std::shared_ptr<engine::Mesh> MakeRingPartMesh(const ContourShape& shape, std::string_view part);

}  // namespace content::release_game
