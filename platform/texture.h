// Textures with their pixels kept on the CPU side. Game code reads and writes
// pixels (the polishing machine erases a dirt mask); the renderer uploads only
// what changed since its last upload: the rectangle of pixels touched since
// then, or the whole texture after a resize.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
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
    // A compacted texture expands its pixels again on any of these reads
    // and writes, and stays expanded.
    Color32 GetPixel32(int x, int y) const;
    Color GetPixel(int x, int y) const;
    // Bilinear read at texture coordinate (u, v) in 0..1.
    Color GetPixelBilinear(float u, float v) const;
    void SetPixel32(int x, int y, Color32 c);
    void SetPixel(int x, int y, Color c);
    const std::vector<Color32>& GetPixels32() const;
    // Whole-texture replace; a size mismatch is a logged error and changes nothing.
    void SetPixels32(std::vector<Color32> pixels);
    // Direct access for fast loops; call MarkDirty for what was changed. The
    // pointer lasts until the texture is compacted (the renderer compacts
    // textures not changed for a while), so take it again each frame.
    Color32* data();
    void MarkDirty(const PixelRect& r);
    void Resize(int width, int height, Color32 fill = {0, 0, 0, 0});

    // Makes the changes since the last Apply visible to the renderer.
    void Apply();

    // For pictures painted once and then only drawn: keeps the pixels as
    // runs of one colour per row and frees the plain copy (a painted icon is
    // mostly long runs, so this is a fraction of the size). Kept plain when
    // the runs would not save half. Reads below work on the runs as they are.
    void Compact();
    bool compacted() const { return !rowRuns_.empty(); }
    // Bytes held for the pixels (plain or as runs).
    std::size_t pixelBytes() const;
    // The pixels row by row, from the bottom: the texture's own, or the runs
    // decoded into `scratch` (for an upload).
    const Color32* PixelsForUpload(std::vector<Color32>& scratch) const;
    // The one colour of every pixel of columns x0..x1 and rows y0..y1
    // (inclusive, inside the texture), or nothing when they differ.
    std::optional<Color32> UniformColor(int x0, int y0, int x1, int y1) const;
    // True when every pixel has full alpha (false for an empty texture).
    bool Opaque() const;

    // Renderer side: bumped by Apply when something changed.
    std::uint64_t version() const { return version_; }
    // The region applied since the last call (whole texture after a resize),
    // and forgets it.
    PixelRect TakeUploadRegion();
    bool needsFullUpload() const { return fullUpload_; }

private:
    struct Run {
        Color32 color;
        std::uint32_t length;
    };
    // Brings back the plain pixels of a compacted texture.
    void Expand() const;

    int width_ = 0, height_ = 0;
    // Plain pixels, or empty while compacted. Expanding is not a change of
    // the texture's contents, hence mutable.
    mutable std::vector<Color32> pixels_;
    mutable std::vector<Run> runs_;                 // compacted: each row's runs, rows from the bottom
    mutable std::vector<std::uint32_t> rowRuns_;    // compacted: index of each row's first run, and the end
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
