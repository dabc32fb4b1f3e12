// The contour catalogue of the game screen (StonesConfigs): for each of the
// ten contours its stone template, ring template, pictures and tuning values.
//
// Stone template (what the cut step expects):
//   Stone_<key>            rough shell: mesh, renderer (frosted body, clean cut
//                          faces), convex mesh collider; tagged "DirtyStone"
//     Reference            the target shape, hidden until polishing; tagged
//                          "Player" (the polished stone); dirt material
//       Inside             the clean gem shown from the insert step on
//     CutCollider          the target shape on the layer "StoneCutCollider",
//                          a little smaller than the reference so that the
//                          polishing rays hit the reference first
//
// Tuning values are fitted to the meshes (FitTuning): the cut thresholds are
// size measures (squared box diagonals) of the shell cut down to the target's
// outline, exactly for the reference value and with a margin for the polish
// button; the clean percentage is a share of the dirt that the spinning
// stone can show, leaving room for the mask's clean specks and the faces it
// never shows.
#pragma once

#include <memory>

#include "content/release_game/contour_shapes.h"
#include "cutting/stones_configs.h"
#include "platform/engine.h"
#include "platform/mesh.h"
#include "platform/texture.h"

namespace content::release_game {

// Polish-button margin: how far outside the target's box, on each side, the
// shell may still reach when the button shows (world units).
inline constexpr float kNextButtonMargin = 0.22f;
// Share of the dirt the player can reach that must be cleaned to fill the bar.
inline constexpr float kCleanShare = 0.85f;
// Where the rough stone sits in the cut step, above its spawn point.
inline constexpr float kStoneHeight = 1.85f;
// Depth of the outline picture in front of the stone.
inline constexpr float kOutlineDepth = -1.0f;

struct ContourTuning {
    float referenceVolume = 0;   // size measure that counts as fully cut
    float nextButtonVolume = 0;  // size measure at or below which the polish button shows
    float cleanPercent = 0;      // cleaned percent of the mask that fills the polishing bar
};

// The reference object's local rotation for contour `id`.
engine::Quaternion ShownRotation(int id);

// The values for a target mesh shown with `shown` inside a shell, polished
// through `mask`.
ContourTuning FitTuning(const engine::Mesh& target, engine::Quaternion shown, const engine::Mesh& shell,
                        const engine::Texture2D& mask);

// Builds the catalogue component on `holder` with every contour; `mask` is
// the polishing machine's dirt mask. `cameraPitch` (degrees, about x) and
// `stoneWorldY` place the outline picture so that it covers the target shape
// as the camera sees it.
cutting::StonesConfigs& BuildStonesCatalogue(engine::Engine& e, engine::GameObject& holder,
                                             const std::shared_ptr<engine::Texture2D>& mask, float cameraPitch,
                                             float stoneWorldY);

}  // namespace content::release_game
