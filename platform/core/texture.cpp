/*
 * Keeps an image either as a plain pixel array or as runs of equal colour per row, and tracks
 * which part still has to be uploaded. Pixel reads and writes go through Expand, which turns runs
 * back into pixels, while PixelsForUpload, UniformColor and Opaque leave the stored form as it is.
 * SetPixel32, SetPixels32 and MarkDirty grow pending_, Apply moves that into applied_ and raises
 * version_, and TakeUploadRegion hands the region out and clears it. Sprites and DrawList quads
 * share textures by shared pointer.
 */
#include "platform/texture.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace engine {

// x1 and y1 are exclusive: including (3, 5) in an empty rectangle gives {3, 5, 4, 6}, and then (1,
// 5) gives {1, 5, 4, 6}.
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

// Drops both stored forms and any recorded edits, since old regions may not fit the new size.
// Negative sizes become 0, and the next TakeUploadRegion returns the whole texture without an
// Apply.
void Texture2D::Resize(int width, int height, Color32 fill) {
    runs_ = std::vector<Run>();
    rowRuns_ = std::vector<std::uint32_t>();
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<std::size_t>(width_) * height_, fill);
    pending_ = {};
    applied_ = {};
    fullUpload_ = true;
    ++version_;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    Expand();
    if (pixels_.empty()) return {};
    // Coordinates outside the texture repeat the edge pixel; GetPixelBilinear relies on this for
    // neighbours beyond the border.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

Color Texture2D::GetPixel(int x, int y) const {
    Color32 c = GetPixel32(x, y);
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    Expand();
    if (pixels_.empty()) return Color::clear();
    // Pixel centres lie at half steps, hence the 0.5. With width 4, u = 0.5 gives fx = 1.5, an
    // equal mix of columns 1 and 2.
    float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
    // A plain cast would round toward zero: u = 0 gives fx = -0.5, which must become column -1 so
    // that tx stays within 0 to 1.
    int x = static_cast<int>(std::floor(fx)), y = static_cast<int>(std::floor(fy));
    float tx = fx - x, ty = fy - y;
    Color a = Color::Lerp(GetPixel(x, y), GetPixel(x + 1, y), tx);
    Color b = Color::Lerp(GetPixel(x, y + 1), GetPixel(x + 1, y + 1), tx);
    return Color::Lerp(a, b, ty);
}

// Unlike reads, writes outside the texture are ignored, not clamped. The change reaches
// TakeUploadRegion only after Apply.
void Texture2D::SetPixel32(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Expand();
    pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
    pending_.Include(x, y);
}

void Texture2D::SetPixel(int x, int y, Color c) {
    auto to8 = [](float f) { return static_cast<std::uint8_t>(std::lround(Clamp01(f) * 255.0f)); };
    SetPixel32(x, y, {to8(c.r), to8(c.g), to8(c.b), to8(c.a)});
}

void Texture2D::SetPixels32(std::vector<Color32> pixels) {
    if (pixels.size() != static_cast<std::size_t>(width_) * height_) {
        LogError("Texture " + name + ": SetPixels32 got " + std::to_string(pixels.size()) + " pixels for a " +
                 std::to_string(width_) + "x" + std::to_string(height_) + " texture");
        return;
    }
    runs_ = std::vector<Run>();
    rowRuns_ = std::vector<std::uint32_t>();
    pixels_ = std::move(pixels);
    // The size check above guarantees a full replacement, so the whole texture is pending and the
    // old runs need no expanding.
    pending_ = {0, 0, width_, height_};
}

const std::vector<Color32>& Texture2D::GetPixels32() const {
    Expand();
    return pixels_;
}

// Writes through this pointer are not recorded; the caller reports them with MarkDirty and then
// Apply. Compact, Resize and SetPixels32 replace the buffer and so end the pointer's use.
Color32* Texture2D::data() {
    Expand();
    return pixels_.data();
}

// Encodes into local vectors first, so giving up midway leaves the pixels untouched. Runs never
// cross a row: the rows AABB and BBBB become A2, B2, B4 with rowRuns 0, 2, 3.
void Texture2D::Compact() {
    if (compacted() || pixels_.empty()) return;
    std::vector<Run> runs;
    std::vector<std::uint32_t> rowRuns;
    rowRuns.reserve(static_cast<std::size_t>(height_) + 1);
    // With a 4-byte Color32 and an 8-byte Run, 1024 pixels allow 256 runs.
    const std::size_t limit = pixels_.size() * sizeof(Color32) / 2 / sizeof(Run);  // runs that save half
    for (int y = 0; y < height_; ++y) {
        rowRuns.push_back(static_cast<std::uint32_t>(runs.size()));
        const Color32* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
        for (int x = 0; x < width_;) {
            int end = x + 1;
            while (end < width_ && row[end] == row[x]) ++end;
            runs.push_back({row[x], static_cast<std::uint32_t>(end - x)});
            x = end;
        }
        if (runs.size() > limit) return;
    }
    // The closing entry lets UniformColor read rowRuns_[y + 1] for the last row too.
    rowRuns.push_back(static_cast<std::uint32_t>(runs.size()));
    runs.shrink_to_fit();
    runs_ = std::move(runs);
    rowRuns_ = std::move(rowRuns);
    // Assigning a new vector releases the memory, where clear() would keep the capacity that
    // pixelBytes counts.
    pixels_ = std::vector<Color32>();
}

void Texture2D::Expand() const {
    if (!compacted()) return;
    std::vector<Color32> scratch;
    // The runs must still be in place here, as they are the source of the pixels; they are dropped
    // only afterwards.
    PixelsForUpload(scratch);
    pixels_ = std::move(scratch);
    runs_ = std::vector<Run>();
    rowRuns_ = std::vector<std::uint32_t>();
}

std::size_t Texture2D::pixelBytes() const {
    return pixels_.capacity() * sizeof(Color32) + runs_.capacity() * sizeof(Run) +
           rowRuns_.capacity() * sizeof(std::uint32_t);
}

// The result points either into the texture or into scratch, so it is valid only while both stay
// unchanged. Scratch is left alone when the pixels are already expanded.
const Color32* Texture2D::PixelsForUpload(std::vector<Color32>& scratch) const {
    if (!compacted()) return pixels_.data();
    scratch.resize(static_cast<std::size_t>(width_) * height_);
    Color32* out = scratch.data();
    for (const Run& run : runs_) out = std::fill_n(out, run.length, run.color);
    return scratch.data();
}

// Both corners are inclusive here, unlike in PixelRect. A reversed or partly outside area gives no
// colour.
std::optional<Color32> Texture2D::UniformColor(int x0, int y0, int x1, int y1) const {
    if (x0 < 0 || y0 < 0 || x1 >= width_ || y1 >= height_ || x0 > x1 || y0 > y1) return std::nullopt;
    if (!compacted()) {
        const Color32 first = pixels_[static_cast<std::size_t>(y0) * width_ + x0];
        for (int y = y0; y <= y1; ++y) {
            const Color32* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
            for (int x = x0; x <= x1; ++x)
                if (!(row[x] == first)) return std::nullopt;
        }
        return first;
    }
    // Each row: the run holding x0 must reach past x1, all of one colour.
    std::optional<Color32> color;
    for (int y = y0; y <= y1; ++y) {
        int start = 0;
        for (std::uint32_t i = rowRuns_[y]; i < rowRuns_[y + 1]; ++i) {
            const int end = start + static_cast<int>(runs_[i].length);
            if (x0 < end) {
                // Neighbouring runs in a row differ in colour, so a run ending before x1 settles
                // it: in AABB, columns 1 to 2 fail because the first run ends at 2.
                if (x1 >= end || (color && !(runs_[i].color == *color))) return std::nullopt;
                color = runs_[i].color;
                break;
            }
            start = end;
        }
    }
    return color;
}

bool Texture2D::Opaque() const {
    if (compacted())
        return std::all_of(runs_.begin(), runs_.end(), [](const Run& r) { return r.color.a == 255; });
    return !pixels_.empty() && std::all_of(pixels_.begin(), pixels_.end(), [](Color32 c) { return c.a == 255; });
}

void Texture2D::MarkDirty(const PixelRect& r) {
    PixelRect clipped{std::max(0, r.x0), std::max(0, r.y0), std::min(width_, r.x1), std::min(height_, r.y1)};
    pending_.Include(clipped);
}

// Several calls before one upload add up in applied_ as a bounding rectangle. Without pending
// edits version_ stays the same.
void Texture2D::Apply() {
    if (pending_.empty()) return;
    applied_.Include(pending_);
    pending_ = {};
    ++version_;
}

// Taking the region also resets it, so a second call without new changes returns an empty one.
PixelRect Texture2D::TakeUploadRegion() {
    PixelRect r = fullUpload_ ? PixelRect{0, 0, width_, height_} : applied_;
    applied_ = {};
    fullUpload_ = false;
    return r;
}

// A rect without a positive width and height stands for the whole texture.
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
    // The corner order matches the default uv of DrawQuad, so the texture covers the rectangle
    // exactly once.
    q.corners = {Vector2{r.x, r.y}, Vector2{r.x + r.width, r.y}, Vector2{r.x + r.width, r.y + r.height},
                 Vector2{r.x, r.y + r.height}};
    q.color = color;
    q.clip = clip;
    quads.push_back(std::move(q));
}

}  // namespace engine
