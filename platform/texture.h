// Textures with their pixels kept on the CPU side. Game code reads and writes
// pixels (the polishing machine erases a dirt mask); the renderer uploads only
// what changed since its last upload: the rectangle of pixels touched since
// then, or the whole texture after a resize.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

// Pixel rectangle [x0, x1) x [y0, y1); empty when x0 >= x1 or y0 >= y1.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    void Include(int x, int y);
    void Include(const PixelRect& r);
};

class Texture2D {
public:
    Texture2D() = default;
    Texture2D(int width, int height, Color32 fill = {255, 255, 255, 255}, std::string textureName = "");

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;

    int width() const { return width_; }
    int height() const { return height_; }

    // Row 0 is the bottom row. Reads outside the texture clamp to the edge;
    // writes outside it are ignored.
    Color32 GetPixel32(int x, int y) const;
    Color GetPixel(int x, int y) const;
    // Bilinear read at texture coordinate (u, v) in 0..1.
    Color GetPixelBilinear(float u, float v) const;
    void SetPixel32(int x, int y, Color32 c);
    void SetPixel(int x, int y, Color c);
    const std::vector<Color32>& GetPixels32() const { return pixels_; }
    // Whole-texture replace; a size mismatch is a logged error and changes nothing.
    void SetPixels32(std::vector<Color32> pixels);
    // Direct access for fast loops; call MarkDirty for what was changed.
    Color32* data() { return pixels_.data(); }
    void MarkDirty(const PixelRect& r);
    void Resize(int width, int height, Color32 fill = {0, 0, 0, 0});

    // Makes the changes since the last Apply visible to the renderer.
    void Apply();

    // Renderer side: bumped by Apply when something changed.
    std::uint64_t version() const { return version_; }
    // The region applied since the last call (whole texture after a resize),
    // and forgets it.
    PixelRect TakeUploadRegion();
    bool needsFullUpload() const { return fullUpload_; }

private:
    int width_ = 0, height_ = 0;
    std::vector<Color32> pixels_;
    PixelRect pending_;  // touched since the last Apply
    PixelRect applied_;  // applied, not yet taken by the renderer
    bool fullUpload_ = true;
    std::uint64_t version_ = 1;
};

// A rectangle of a texture used as a picture (UI images, world sprites).
struct Sprite {
    std::string name;
    std::shared_ptr<Texture2D> texture;
    Rect rect;                   // pixels of the texture; zero size = whole texture
    Vector2 pivot{0.5f, 0.5f};   // 0..1 within rect
    float pixelsPerUnit = 100.0f;
    Vector4 border;              // 9-slice borders in pixels (left, bottom, right, top)

    Rect pixelRect() const;      // rect, or the whole texture when rect is empty
    Vector2 size() const { Rect r = pixelRect(); return {r.width, r.height}; }
};

std::shared_ptr<Sprite> MakeSprite(std::shared_ptr<Texture2D> texture, std::string name,
                                   float pixelsPerUnit = 100.0f);

}  // namespace engine
