#include "polishing/dirt_mask.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace polishing {
namespace {

constexpr double kFarOutside = 1 << 30;

int FloorToPixel(double value) {
    if (!std::isfinite(value)) return static_cast<int>(-kFarOutside);
    return static_cast<int>(std::floor(std::clamp(value, -kFarOutside, kFarOutside)));
}

// Dirty pixels in [p, p + n), then all of them cleared. Two plain passes the
// compiler can vectorise.
int ClearSpan(engine::Color32* p, int n) {
    int dirty = 0;
    for (int i = 0; i < n; ++i) dirty += IsDirty(p[i]) ? 1 : 0;
    if (dirty) std::memset(static_cast<void*>(p), 0, static_cast<std::size_t>(n) * sizeof(engine::Color32));
    return dirty;
}

// Dirty pixels in [p, p + n) whose bit in `counted` (from `first` on) is set.
int CountedDirtyIn(const engine::Color32* p, int n, const std::vector<bool>& counted, std::size_t first) {
    int dirty = 0;
    auto bit = counted.begin() + static_cast<std::ptrdiff_t>(first);
    for (int i = 0; i < n; ++i, ++bit) dirty += (*bit && IsDirty(p[i])) ? 1 : 0;
    return dirty;
}

}  // namespace

MaskPixel TexturePixel(engine::Vector2 uv, int width, int height) {
    return {FloorToPixel(static_cast<double>(uv.x) * width), FloorToPixel(static_cast<double>(uv.y) * height)};
}

DirtMask::DirtMask(std::shared_ptr<engine::Texture2D> texture) : texture_(std::move(texture)) {}

void DirtMask::PrepareDisc(int radius) {
    if (radius == radius_) return;
    radius_ = radius;
    halfWidths_.assign(static_cast<std::size_t>(2 * radius + 1), 0);
    const long long r2 = static_cast<long long>(radius) * radius;
    for (int dy = -radius; dy <= radius; ++dy) {
        int dx = radius;
        while (static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy > r2) --dx;
        halfWidths_[dy + radius] = dx;
    }
}

int DirtMask::EraseDisc(int cx, int cy, int radius) { return EraseDisc(cx, cy, radius, nullptr, nullptr); }

int DirtMask::EraseDisc(int cx, int cy, int radius, const std::vector<bool>& counted, long long& countedDirty) {
    return EraseDisc(cx, cy, radius, &counted, &countedDirty);
}

int DirtMask::EraseDisc(int cx, int cy, int radius, const std::vector<bool>* counted, long long* countedDirty) {
    const int w = width(), h = height();
    if (countedDirty) *countedDirty = 0;
    // A set of the wrong size counts every pixel, as CountDirtyIn does.
    if (counted && counted->size() != static_cast<std::size_t>(pixelCount())) counted = nullptr;
    if (radius < 0 || w <= 0 || h <= 0) return 0;
    PrepareDisc(radius);
    // Rows of the disc that lie inside the mask (64-bit: cx, cy may be far out).
    const long long yFirst = std::max<long long>(0, static_cast<long long>(cy) - radius);
    const long long yLast = std::min<long long>(h - 1, static_cast<long long>(cy) + radius);
    if (yFirst > yLast) return 0;

    engine::Color32* pixels = texture_->data();
    int dirty = 0;
    engine::PixelRect touched;
    for (long long y = yFirst; y <= yLast; ++y) {
        const int half = halfWidths_[static_cast<std::size_t>(y - cy + radius)];
        const long long x0 = std::max<long long>(0, static_cast<long long>(cx) - half);
        const long long x1 = std::min<long long>(w - 1, static_cast<long long>(cx) + half);
        if (x0 > x1) continue;
        const int n = static_cast<int>(x1 - x0 + 1);
        if (countedDirty)
            *countedDirty += counted ? CountedDirtyIn(pixels + y * w + x0, n, *counted, static_cast<std::size_t>(y * w + x0))
                                     : 0;
        const int spanDirty = ClearSpan(pixels + y * w + x0, n);
        if (countedDirty && !counted) *countedDirty += spanDirty;
        dirty += spanDirty;
        touched.Include(engine::PixelRect{static_cast<int>(x0), static_cast<int>(y), static_cast<int>(x1 + 1),
                                          static_cast<int>(y + 1)});
    }
    if (dirty) texture_->MarkDirty(touched);
    return dirty;
}

int DirtMask::EraseBrush(int cx, int cy, const std::vector<engine::Color32>& brush, int brushWidth,
                         int brushHeight) {
    const int w = width(), h = height();
    if (w <= 0 || h <= 0 || brushWidth <= 0 || brushHeight <= 0) return 0;
    if (brush.size() < static_cast<std::size_t>(brushWidth) * brushHeight) return 0;
    engine::Color32* pixels = texture_->data();
    int dirty = 0;
    engine::PixelRect touched;
    for (int j = 0; j < brushHeight; ++j) {
        const long long y = static_cast<long long>(cy) - j;
        if (y < 0 || y >= h) continue;
        const engine::Color32* brushRow = brush.data() + static_cast<std::size_t>(j) * brushWidth;
        for (int i = 0; i < brushWidth; ++i) {
            if (brushRow[i].a == 0) continue;
            const long long x = static_cast<long long>(cx) - i;
            if (x < 0 || x >= w) continue;
            engine::Color32& p = pixels[y * w + x];
            if (!IsDirty(p)) continue;
            ++dirty;
            p = {};
            touched.Include(static_cast<int>(x), static_cast<int>(y));
        }
    }
    if (dirty) texture_->MarkDirty(touched);
    return dirty;
}

long long DirtMask::CountDirty() const {
    if (!texture_) return 0;
    const auto& pixels = texture_->GetPixels32();
    return std::count_if(pixels.begin(), pixels.end(), IsDirty);
}

}  // namespace polishing
