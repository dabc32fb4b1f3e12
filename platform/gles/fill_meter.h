// Counts the screen pixels that triangles cover, as the rasteriser will
// shade them (each overlap counted again, before the depth test): the
// renderer's measure of overdraw, taken only while draws are being
// profiled. Plain geometry, no GL.
#pragma once

#include <span>

#include "platform/math.h"

namespace engine::gles {

// Which windings on screen (window coordinates, y up) are drawn.
enum class DrawnFaces { Both, Clockwise, CounterClockwise };

// Pixels of `viewport` (window pixels) covered by the triangle fan of
// `polygon` (window pixels): the polygon is clipped to the viewport first.
double ClippedArea(std::span<const Vector2> polygon, Rect viewport);

// Pixels covered by triangles: corners taken three at a time from `indices`
// into `positions`, or from `positions` in order when `indices` is empty,
// carried to clip space by `toClip`, mapped onto `viewport` (window pixels)
// and clipped to `clip` (window pixels). Triangles reaching behind the eye are
// left out (the scenes never draw across the eye plane).
double CoveredPixels(const Matrix4x4& toClip, std::span<const Vector3> positions, std::span<const int> indices,
                     Rect viewport, Rect clip, DrawnFaces faces);

}  // namespace engine::gles
