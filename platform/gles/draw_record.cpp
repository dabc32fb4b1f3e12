/*
 * Reduces textures, materials and projected geometry to what a FrameRecord can compare and bound.
 * The functions that write to a record put the object's address first, even when it is null, then
 * its state, and have the record keep the object alive. The box functions err in opposite
 * directions: ScreenBox towards too many pixels, because a missed one would stay stale on screen,
 * and InnerBox towards too few, because a pixel wrongly called covered would be dropped from the
 * damage.
 */
#include "platform/gles/draw_record.h"

#include <algorithm>
#include <cmath>

namespace engine::gles {

void AddTexture(FrameRecord& record, const std::shared_ptr<Texture2D>& texture) {
    record.Add(texture.get());
    if (!texture) return;
    // The address alone would miss a change made to the same texture in place.
    record.Add(texture->version());
    record.Add(texture->width());
    record.Add(texture->height());
    record.Add(texture->filterMode);
    record.Add(texture->wrapMode);
    record.Keep(texture);
}

void AddMaterial(FrameRecord& record, const std::shared_ptr<Material>& material) {
    record.Add(material.get());
    if (!material) return;
    // The named properties change only through Set calls, which bump the
    // version; the public fields are written down one by one.
    record.Add(material->version());
    record.Add(material->shader);
    record.Add(material->blend);
    record.Add(material->color);
    record.Add(material->doubleSided);
    AddTexture(record, material->mainTexture);
    for (const auto& [name, texture] : material->textureProperties()) AddTexture(record, texture);
    record.Keep(material);
}

PixelBox BoxOf(const Rect& r) {
    return {static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
            static_cast<int>(std::ceil(r.x + r.width)), static_cast<int>(std::ceil(r.y + r.height))};
}

namespace {

PixelBox Around(float minX, float minY, float maxX, float maxY, PixelBox clip) {
    const float lo = -1e6f, hi = 1e6f;
    // Clamped first, since converting a float outside int's range is undefined. With minX = 10.3
    // and maxX = 20.2 the box runs from 9 to 22 before clipping.
    const PixelBox box{static_cast<int>(std::floor(std::clamp(minX, lo, hi))) - 1,
                       static_cast<int>(std::floor(std::clamp(minY, lo, hi))) - 1,
                       static_cast<int>(std::ceil(std::clamp(maxX, lo, hi))) + 1,
                       static_cast<int>(std::ceil(std::clamp(maxY, lo, hi))) + 1};
    return Intersect(box, clip);
}

}  // namespace

PixelBox ScreenBox(const Matrix4x4& toClip, std::span<const Vector3> points, const Rect& viewport, PixelBox clip) {
    if (points.empty()) return {};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Vector3& p : points) {
        const Vector4 c = toClip * Vector4(p, 1.0f);
        // Written as a negated test so that a NaN w also falls back to the whole clip. With w
        // positive at its corners, a triangle's projection stays within the bounds of its
        // projected corners.
        if (!(c.w > 1e-6f)) return clip;
        const float x = viewport.x + (c.x / c.w * 0.5f + 0.5f) * viewport.width;
        const float y = viewport.y + (c.y / c.w * 0.5f + 0.5f) * viewport.height;
        if (!std::isfinite(x) || !std::isfinite(y)) return clip;
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    return Around(minX, minY, maxX, maxY, clip);
}

PixelBox ScreenBox(std::span<const Vector2> points, PixelBox clip) {
    if (points.empty()) return {};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Vector2& p : points) {
        // Tested before the bounds are taken: std::min and std::max called in this order would
        // skip a NaN silently and leave the box too small.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return clip;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return Around(minX, minY, maxX, maxY, clip);
}

PixelBox InnerBox(std::span<const Vector2, 4> corners, PixelBox clip) {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Vector2& p : corners) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // Along the axes: every corner is on both a vertical and a horizontal
    // side, and the corners go round (no two opposite corners alike).
    for (std::size_t i = 0; i < 4; ++i) {
        const Vector2 p = corners[i];
        if (!((p.x == minX || p.x == maxX) && (p.y == minY || p.y == maxY))) return {};
        const Vector2 q = corners[(i + 2) % 4];
        // Rejects quads without width or height, and crossed orders such as (0,0), (4,4), (4,0),
        // (0,4), where corners 0 and 2 share y.
        if (p.x == q.x || p.y == q.y) return {};
    }
    // Pixel x's centre is x + 0.5; it counts when it is inside by a margin
    // far above the rasteriser's rounding of corners (1/256 pixel).
    constexpr float kMargin = 1.0f / 16.0f;
    const float lo = -1e6f, hi = 1e6f;
    // For minX = 10.5 this gives ceil(10.0625) = 11, leaving out pixel 10, whose centre lies on
    // the edge; maxX = 20.5 gives floor(19.9375) + 1 = 20. A quad too thin to hold a centre ends
    // up empty after Intersect.
    const PixelBox box{static_cast<int>(std::ceil(std::clamp(minX, lo, hi) + kMargin - 0.5f)),
                       static_cast<int>(std::ceil(std::clamp(minY, lo, hi) + kMargin - 0.5f)),
                       static_cast<int>(std::floor(std::clamp(maxX, lo, hi) - kMargin - 0.5f)) + 1,
                       static_cast<int>(std::floor(std::clamp(maxY, lo, hi) - kMargin - 0.5f)) + 1};
    return Intersect(box, clip);
}

}  // namespace engine::gles
