// SpriteRenderer: a sprite drawn as a flat rectangle in the world, facing
// along the object's -z axis (toward a camera looking down +z). Its size in
// world units is the sprite's pixel size / pixelsPerUnit, placed by the
// sprite's pivot and scaled by the transform. Drawn in the transparent pass by
// sortingOrder, then back to front.
#pragma once

#include <array>
#include <memory>

#include "platform/render_component.h"
#include "platform/texture.h"

namespace engine {

class SpriteRenderer : public ComponentOf<SpriteRenderer, Renderer> {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::shared_ptr<Sprite> s) : sprite(std::move(s)) {}

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();  // multiplies the sprite
    bool flipX = false, flipY = false;

    template <class V>
    void Fields(V& v) {
        Renderer::Fields(v);
        v("sprite", sprite);
        v("color", color);
        v("flipX", flipX);
        v("flipY", flipY);
    }

    // The rectangle's corners in world space: bottom left, bottom right, top
    // right, top left (before flipping).
    std::array<Vector3, 4> WorldCorners() const;
    Bounds bounds() const override;
};

}  // namespace engine
