// The 2D drawing the renderer does on top of the 3D scene: textured, tinted
// quads in screen pixels (origin bottom left), in order, each optionally
// clipped to a rectangle. The UI toolkit fills a DrawList every frame; the
// renderer draws it. Neither side knows how the other works.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/texture.h"

namespace engine {

struct DrawQuad {
    std::shared_ptr<Texture2D> texture;  // null: plain colour
    std::array<Vector2, 4> corners;      // screen pixels: bottom left, bottom right, top right, top left
    std::array<Vector2, 4> uv{Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}};
    Color color = Color::white();        // multiplies the texture
    Rect clip;                           // screen pixels; zero size = no clipping
    bool alphaOnly = false;              // texture's alpha is coverage (font atlases)
};

struct DrawList {
    std::vector<DrawQuad> quads;
    void Clear() { quads.clear(); }
    void AddRect(Rect r, Color color, std::shared_ptr<Texture2D> texture = nullptr, Rect clip = {});
};

}  // namespace engine
