// Quads of a sprite stretched over a rectangle, shared by images and plates.
#pragma once

#include <vector>

#include "platform/draw_list.h"
#include "platform/ui_graphic.h"

namespace ui::detail {

// A nine-slice sprite over `r` (local units): corners kept at `ppu` sprite
// pixels per unit (shrunk when the rectangle is smaller), edges and centre
// stretched.
void AppendSliced(std::vector<engine::DrawQuad>& out, const Affine2& toScreen, Rect r, const engine::Sprite& sprite,
                  float ppu, Color color, bool fillCenter = true);
// The whole sprite (or a plain colour without one) stretched over `r`.
void AppendRect(std::vector<engine::DrawQuad>& out, const Affine2& toScreen, Rect r, const engine::Sprite* sprite,
                Color color);

}  // namespace ui::detail
