// The melting workshop's procedural pieces: the gold bars, the metal icons of
// the metal picker and the animator controllers of the melting screen.
#pragma once

#include <memory>

#include "platform/animator_controller.h"
#include "platform/math.h"
#include "platform/mesh.h"
#include "platform/texture.h"

namespace content::release_game {

// `count` trapezoid ingots side by side along x, sitting on y = 0:
// submesh 0 their sides and bottoms, submesh 1 their tops.
std::shared_ptr<engine::Mesh> MakeGoldBarsMesh(int count);
// A small ingot of `color` for a metal picker button.
std::shared_ptr<engine::Sprite> MakeMetalIcon(engine::Color color, bool etched);
// The melting screen: "Melting" melts the bars and calls
// UpdateMeltingProgress at fixed moments, ending with OnBarsMelted;
// "Filling" pours (speed bound to "PlaySpeed", MeltingFillingBehaviour),
// ending with OnFillingFinished; "ShowRing" lifts the ring out of the mold.
std::shared_ptr<engine::AnimatorController> MeltingScreenAnimator();

}  // namespace content::release_game
