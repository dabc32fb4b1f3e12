// The pictures of a contour: the full-size outline drawn over the rough stone
// while cutting (one world unit = kOutlinePixelsPerUnit pixels, pivot at the
// contour's origin), the small icon of the contour picker, the shop icon and
// the order preview (the gem in its ring).
#pragma once

#include <memory>

#include "content/release_game/contour_shapes.h"
#include "platform/texture.h"

namespace content::release_game {

inline constexpr float kOutlinePixelsPerUnit = 128.0f;

std::shared_ptr<engine::Sprite> MakeOutlineSprite(const ContourShape& shape);
std::shared_ptr<engine::Sprite> MakeSmallContourSprite(const ContourShape& shape);  // 96 x 96 canvas units
std::shared_ptr<engine::Sprite> MakeShopContourSprite(const ContourShape& shape);   // 160 x 160
std::shared_ptr<engine::Sprite> MakeOrderPreviewSprite(const ContourShape& shape);  // 128 x 128

class Painter;
// A faceted gem of `shape` drawn into `painter`, centred at `centre`,
// `pixelsPerUnit` pixels per world unit of the outline.
void PaintGem(Painter& painter, const ContourShape& shape, engine::Vector2 centre, float pixelsPerUnit);

}  // namespace content::release_game
