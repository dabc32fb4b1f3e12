// Procedural pictures of the showcase: a rounded rectangle for buttons and
// panels (white, for tinting, with 9-slice borders), a soft round dot, and a
// light wood grain for the table.
#pragma once

#include <memory>

#include "platform/math.h"
#include "platform/texture.h"

namespace content {

// A white rounded rectangle of size x size pixels, corner radius `radius`,
// anti-aliased edge; its sprite's borders keep the corners when sliced.
std::shared_ptr<engine::Sprite> MakeRoundedRectSprite(int size, int radius, float pixelsPerUnit = 100.0f);
// A white disc fading out at the rim.
std::shared_ptr<engine::Texture2D> MakeSoftDotTexture(int size);
// A vertical blend from `top` to `bottom` (a backdrop).
std::shared_ptr<engine::Texture2D> MakeGradientTexture(engine::Color top, engine::Color bottom, int height = 128);
// Pale wood with rings and fibres, repeating.
std::shared_ptr<engine::Texture2D> MakeWoodTexture(int size);

}  // namespace content
