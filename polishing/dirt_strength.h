// How strongly the polished stone draws the dirt that is left, so that what
// the player sees follows the shine bar. The bar is full before every last
// dirty pixel is rubbed off (its reference percent leaves room for the
// stray ones), so drawing the rest at full strength would show grey patches
// at "100 %". Instead the rest is drawn at the strength that makes the dirt
// seen (its share times its strength) 1 - shine, and the machine eases the
// material toward that value, which fades the last dirt out at a full bar.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/mesh.h"
#include "platform/texture.h"

namespace polishing {

// The mask pixels (row by row, row 0 at the bottom) that a triangle of
// `mesh` covers in texture space: the dirt that can be seen and rubbed.
// Every pixel when there is no mesh or it has no texture coordinates.
std::vector<bool> UvCoverage(const engine::Mesh* mesh, int width, int height);

// Dirty pixels of `pixels` inside `coverage` (same size; all of them when
// `coverage` is empty).
long long CountDirtyIn(const std::vector<engine::Color32>& pixels, const std::vector<bool>& coverage);

// The strength (0..1) the dirt left is drawn with at shine `shine` (the
// bar, 0..1) when `leftShare` of the dirt there was is still there:
// (1 - shine) / leftShare, clamped; 0 when nothing is left.
float DirtStrength(float shine, float leftShare);

// `current` moved toward `target` by at most `perSecond * seconds`.
float StepToward(float current, float target, float perSecond, float seconds);

}  // namespace polishing
