// DirtMask: the erasable dirt layer of the polished stone, kept in the
// pixels of a live texture and erased in place.
//
// A pixel is dirty while it differs from fully transparent black (0, 0, 0, 0);
// erasing sets it to that. Pixel (x, y) is at index x + y * width (row 0 at
// the bottom). Erasing only touches pixels inside the mask: a disc or brush
// that crosses an edge is cut off there and never continues on the
// neighbouring row. Every erase marks the rectangle it touched on the
// texture, so one Apply per frame uploads only that.
#pragma once

#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/texture.h"

namespace polishing {

inline bool IsDirty(engine::Color32 c) { return (c.r | c.g | c.b | c.a) != 0; }

struct MaskPixel {
    int x = 0, y = 0;
};

// The centre pixel of texture coordinate (u, v) on a width x height mask:
// (floor(u * width), floor(v * height)). Coordinates that are not finite, or
// far outside 0..1, give a point far outside every mask.
MaskPixel TexturePixel(engine::Vector2 uv, int width, int height);

class DirtMask {
public:
    DirtMask() = default;
    // `texture` holds the layer; it is written directly.
    explicit DirtMask(std::shared_ptr<engine::Texture2D> texture);

    const std::shared_ptr<engine::Texture2D>& texture() const { return texture_; }
    int width() const { return texture_ ? texture_->width() : 0; }
    int height() const { return texture_ ? texture_->height() : 0; }
    long long pixelCount() const { return static_cast<long long>(width()) * height(); }

    // Erases every pixel at Euclidean distance <= radius from (cx, cy) and
    // returns how many of them were dirty. A negative radius erases nothing.
    int EraseDisc(int cx, int cy, int radius);
    // The same, and `countedDirty` is set to how many of the erased dirty
    // pixels have their bit set in `counted` (one bit a pixel; a set of
    // another size counts them all), so a count of the dirt left in a region
    // can follow the strokes without scanning the mask.
    int EraseDisc(int cx, int cy, int radius, const std::vector<bool>& counted, long long& countedDirty);

    // Erases mask pixel (cx - i, cy - j) for every brush pixel (i, j) whose
    // alpha is not 0 (the brush is applied mirrored in both axes); returns
    // how many were dirty. `brush` is brushWidth x brushHeight, row by row.
    int EraseBrush(int cx, int cy, const std::vector<engine::Color32>& brush, int brushWidth, int brushHeight);

    // Dirty pixels left (a full scan; for tests and tools, not per frame).
    long long CountDirty() const;

private:
    // Half widths of the disc rows for radius_: row dy spans dx in
    // [-halfWidths_[dy + r], +halfWidths_[dy + r]].
    void PrepareDisc(int radius);
    int EraseDisc(int cx, int cy, int radius, const std::vector<bool>* counted, long long* countedDirty);

    std::shared_ptr<engine::Texture2D> texture_;
    int radius_ = -1;
    std::vector<int> halfWidths_;
};

}  // namespace polishing
