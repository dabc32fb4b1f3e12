/*
 * Computes the showcase's pictures pixel by pixel, so no image files are read. Each maker fills a
 * new texture, calls Apply once after the last pixel and hands back shared ownership. Colours and
 * coverage are worked out as floats and pass through Byte on their way to a pixel. The wood grain
 * is built from tiling noise, so that it can repeat across a surface.
 */
#include "content/showcase/textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content {

using engine::Color32;
using engine::Texture2D;

namespace {

// Clamps first, then rounds to nearest: 0.5 gives 128, and values outside 0..1 give 0 or 255
// instead of wrapping.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Smooth value noise in 0..1, tiling every periodX by periodY units.
float ValueNoise(float x, float y, int periodX, int periodY) {
    auto hash = [periodX, periodY](int i, int j) {
        // The second modulo brings negative indices into range: with period 4, -1 becomes 3.
        // Lattice points one period apart thus hash alike, which makes the noise tile.
        i = ((i % periodX) + periodX) % periodX;
        j = ((j % periodY) + periodY) % periodY;
        std::uint32_t h = static_cast<std::uint32_t>(i) * 374761393u + static_cast<std::uint32_t>(j) * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
    };
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
    // Smoothstep weights have zero slope at both ends, so the lattice cells join without visible
    // creases.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = hash(xi, yi), b = hash(xi + 1, yi), c = hash(xi, yi + 1), d = hash(xi + 1, yi + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

}  // namespace

std::shared_ptr<engine::Sprite> MakeRoundedRectSprite(int size, int radius, float pixelsPerUnit) {
    auto tex = std::make_shared<Texture2D>(size, size, Color32{255, 255, 255, 0}, "RoundedRect");
    const float r = static_cast<float>(radius);
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance outside the rounded rectangle (negative inside).
            const float px = std::fabs(static_cast<float>(x) + 0.5f - half) - (half - r);
            const float py = std::fabs(static_cast<float>(y) + 0.5f - half) - (half - r);
            // The first term measures past the corner centres, the second handles points between
            // them. With size 32 and radius 8, the middle of the left edge has px 7.5 and py -7.5,
            // so outside is -0.5 and alpha 255; the corner pixel gets about 2.6 and alpha 0.
            const float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f)) + std::min(std::max(px, py), 0.0f) - r;
            tex->SetPixel32(x, y, {255, 255, 255, Byte(0.5f - outside)});
        }
    tex->Apply();
    auto sprite = engine::MakeSprite(tex, "RoundedRect", pixelsPerUnit);
    // One pixel more than the radius keeps the whole curve inside the unstretched corners.
    const float b = static_cast<float>(radius + 1);
    sprite->border = {b, b, b, b};
    return sprite;
}

std::shared_ptr<Texture2D> MakeSoftDotTexture(int size) {
    auto tex = std::make_shared<Texture2D>(size, size, Color32{255, 255, 255, 0}, "SoftDot");
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half) / half;
            // Clamping keeps the square's corners, where d exceeds 1, fully transparent; halfway
            // out, a is 0.5 and so is the alpha.
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            tex->SetPixel32(x, y, {255, 255, 255, Byte(a * a * (3 - 2 * a))});
        }
    tex->Apply();
    return tex;
}

std::shared_ptr<Texture2D> MakeGradientTexture(engine::Color top, engine::Color bottom, int height) {
    auto tex = std::make_shared<Texture2D>(1, height, Color32{}, "Gradient");
    for (int y = 0; y < height; ++y) {
        // Row 0 takes the bottom colour and the last row the top one. The max avoids dividing by
        // zero at height 1, which gives just the bottom colour.
        const float t = static_cast<float>(y) / static_cast<float>(std::max(1, height - 1));
        const engine::Color c = engine::Color::Lerp(bottom, top, t);
        tex->SetPixel32(0, y, {Byte(c.r), Byte(c.g), Byte(c.b), 255});
    }
    tex->Apply();
    return tex;
}

std::shared_ptr<Texture2D> MakeWoodTexture(int size) {
    auto tex = std::make_shared<Texture2D>(size, size, Color32{}, "Wood");
    tex->wrapMode = engine::WrapMode::Repeat;
    const float light[3] = {0.93f, 0.76f, 0.56f}, dark[3] = {0.81f, 0.61f, 0.43f};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(size);
            const float v = static_cast<float>(y) / static_cast<float>(size);
            // Long fibres along u, bent by low-frequency noise into rings.
            const float warp = ValueNoise(u * 4, v * 4, 4, 4) * 2.5f;
            // The noise periods match its scale factors and v * 5 makes five whole turns, so
            // opposite edges meet without a seam. A warp of up to 2.5 shifts the bands by as many
            // turns.
            const float rings = 0.5f + 0.5f * std::sin((v * 5.0f + warp) * 6.2831853f);
            const float fibre = ValueNoise(u * 64, v * 8, 64, 8);
            float t = 0.6f * rings * rings + 0.4f * fibre;
            t = std::clamp(t, 0.0f, 1.0f);
            tex->SetPixel32(x, y, {Byte(light[0] + (dark[0] - light[0]) * t), Byte(light[1] + (dark[1] - light[1]) * t),
                                   Byte(light[2] + (dark[2] - light[2]) * t), 255});
        }
    tex->Apply();
    return tex;
}

}  // namespace content
