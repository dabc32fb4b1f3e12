#include "platform/texture.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace engine {

void PixelRect::Include(int x, int y) {
    if (empty()) {
        *this = {x, y, x + 1, y + 1};
        return;
    }
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x + 1);
    y1 = std::max(y1, y + 1);
}

void PixelRect::Include(const PixelRect& r) {
    if (r.empty()) return;
    if (empty()) {
        *this = r;
        return;
    }
    x0 = std::min(x0, r.x0);
    y0 = std::min(y0, r.y0);
    x1 = std::max(x1, r.x1);
    y1 = std::max(y1, r.y1);
}

Texture2D::Texture2D(int width, int height, Color32 fill, std::string textureName)
    : name(std::move(textureName)) {
    Resize(width, height, fill);
}

void Texture2D::Resize(int width, int height, Color32 fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<std::size_t>(width_) * height_, fill);
    pending_ = {};
    applied_ = {};
    fullUpload_ = true;
    ++version_;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    if (pixels_.empty()) return {};
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

Color Texture2D::GetPixel(int x, int y) const {
    Color32 c = GetPixel32(x, y);
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (pixels_.empty()) return Color::clear();
    float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
    int x = static_cast<int>(std::floor(fx)), y = static_cast<int>(std::floor(fy));
    float tx = fx - x, ty = fy - y;
    Color a = Color::Lerp(GetPixel(x, y), GetPixel(x + 1, y), tx);
    Color b = Color::Lerp(GetPixel(x, y + 1), GetPixel(x + 1, y + 1), tx);
    return Color::Lerp(a, b, ty);
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
    pending_.Include(x, y);
}

void Texture2D::SetPixel(int x, int y, Color c) {
    auto to8 = [](float f) { return static_cast<std::uint8_t>(std::lround(Clamp01(f) * 255.0f)); };
    SetPixel32(x, y, {to8(c.r), to8(c.g), to8(c.b), to8(c.a)});
}

void Texture2D::SetPixels32(std::vector<Color32> pixels) {
    if (pixels.size() != pixels_.size()) {
        LogError("Texture " + name + ": SetPixels32 got " + std::to_string(pixels.size()) + " pixels for a " +
                 std::to_string(width_) + "x" + std::to_string(height_) + " texture");
        return;
    }
    pixels_ = std::move(pixels);
    pending_ = {0, 0, width_, height_};
}

void Texture2D::MarkDirty(const PixelRect& r) {
    PixelRect clipped{std::max(0, r.x0), std::max(0, r.y0), std::min(width_, r.x1), std::min(height_, r.y1)};
    pending_.Include(clipped);
}

void Texture2D::Apply() {
    if (pending_.empty()) return;
    applied_.Include(pending_);
    pending_ = {};
    ++version_;
}

PixelRect Texture2D::TakeUploadRegion() {
    PixelRect r = fullUpload_ ? PixelRect{0, 0, width_, height_} : applied_;
    applied_ = {};
    fullUpload_ = false;
    return r;
}

Rect Sprite::pixelRect() const {
    if (rect.width > 0 && rect.height > 0) return rect;
    if (!texture) return {};
    return {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
}

std::shared_ptr<Sprite> MakeSprite(std::shared_ptr<Texture2D> texture, std::string name, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->texture = std::move(texture);
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

}  // namespace engine

#include "platform/draw_list.h"

namespace engine {

void DrawList::AddRect(Rect r, Color color, std::shared_ptr<Texture2D> texture, Rect clip) {
    DrawQuad q;
    q.texture = std::move(texture);
    q.corners = {Vector2{r.x, r.y}, Vector2{r.x + r.width, r.y}, Vector2{r.x + r.width, r.y + r.height},
                 Vector2{r.x, r.y + r.height}};
    q.color = color;
    q.clip = clip;
    quads.push_back(std::move(q));
}

}  // namespace engine
