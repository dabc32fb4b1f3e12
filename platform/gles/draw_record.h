// What the draws of the renderer depend on, written into a FrameRecord
// (damage.h): textures with their version and sampling, materials, and the
// box of window pixels that projected points can reach.
#pragma once

#include <memory>
#include <span>

#include "platform/gles/damage.h"
#include "platform/material.h"
#include "platform/math.h"
#include "platform/texture.h"

namespace engine::gles {

// The texture (or its absence), its content version, size and sampling.
void AddTexture(FrameRecord& record, const std::shared_ptr<Texture2D>& texture);
// Every setting of the material and the textures it names.
void AddMaterial(FrameRecord& record, const std::shared_ptr<Material>& material);

PixelBox BoxOf(const Rect& r);
// The window pixels a triangle with corners among `points` (carried to clip
// space by `toClip`, mapped onto `viewport`) can cover, a pixel of margin
// around, within `clip`; all of `clip` when a point is at or behind the eye.
PixelBox ScreenBox(const Matrix4x4& toClip, std::span<const Vector3> points, const Rect& viewport, PixelBox clip);
// The same for points already in window pixels.
PixelBox ScreenBox(std::span<const Vector2> points, PixelBox clip);
// The window pixels whose centres lie inside the quad with these corners
// (window pixels), within `clip`: the pixels a draw of it surely paints.
// Empty unless the quad is a rectangle along the axes.
PixelBox InnerBox(std::span<const Vector2, 4> corners, PixelBox clip);

}  // namespace engine::gles
