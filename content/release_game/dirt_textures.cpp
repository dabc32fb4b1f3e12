/*
 * Builds two 128-texel textures from layered value noise: a dirt mask and a frost. Hash01 gives a
 * lattice point a repeatable value, TiledNoise blends the four around a position, and each maker
 * sums several octaves into the alpha of white pixels. No state is kept between calls, so the same
 * seed yields the same picture.
 */
#include "content/release_game/dirt_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content::release_game {

namespace {

// Unsigned arithmetic wraps on overflow, so negative or large inputs stay well defined. The low 16
// bits are divided by 65535, which makes both 0 and 1 reachable.
float Hash01(int i, int j, unsigned seed) {
    std::uint32_t h = static_cast<std::uint32_t>(i) * 374761393u + static_cast<std::uint32_t>(j) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

float TiledNoise(float x, float y, int period, unsigned seed) {
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
    // Smoothstep weights have zero slope at 0 and 1, so cell borders don't show as creases.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    // The double modulo keeps negative cells in range: with period 6, cell -1 becomes (-1 + 6) % 6
    // = 5, and cell 6 becomes 0, which joins the edges. The period must be above zero.
    auto h = [&](int i, int j) { return Hash01(((i % period) + period) % period, ((j % period) + period) % period, seed); };
    const float a = h(xi, yi), b = h(xi + 1, yi), c = h(xi, yi + 1), d = h(xi + 1, yi + 1);
    const float top = a + (b - a) * sx, bottom = c + (d - c) * sx;
    return top + (bottom - top) * sy;
}

std::shared_ptr<engine::Texture2D> MakeDirtMask(unsigned seed) {
    const int n = kDirtMaskSize;
    auto tex = std::make_shared<engine::Texture2D>(n, n, engine::Color32{}, "DirtMask");
    std::vector<engine::Color32> pixels(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(n), v = static_cast<float>(y) / static_cast<float>(n);
            const float coarse = TiledNoise(u * 6, v * 6, 6, seed);
            const float fine = TiledNoise(u * 12, v * 12, 12, seed + 1);
            const float specks = TiledNoise(u * 20, v * 20, 20, seed + 2);
            engine::Color32& p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(n) + static_cast<std::size_t>(x)];
            if (specks > 0.86f) {
                p = {0, 0, 0, 0};  // already clean
                continue;
            }
            // The three weights add up to 1.0 and the base is 0.62, so dirt bytes run from 158 to
            // 255 and can't be mistaken for a clean pixel's zero alpha.
            const float alpha = 0.62f + 0.3f * coarse + 0.08f * fine;
            p = {255, 255, 255, Byte(alpha)};
        }
    tex->SetPixels32(std::move(pixels));
    tex->Apply();
    return tex;
}

std::shared_ptr<engine::Texture2D> MakeFrostTexture(unsigned seed) {
    // Tiles without a seam (every octave's period divides the texture), in
    // four octaves from patches down to a grain of a few texels.
    const int n = kFrostSize;
    auto tex = std::make_shared<engine::Texture2D>(n, n, engine::Color32{}, "Frost");
    tex->wrapMode = engine::WrapMode::Repeat;
    std::vector<engine::Color32> pixels(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(n), v = static_cast<float>(y) / static_cast<float>(n);
            const float patches = TiledNoise(u * 4, v * 4, 4, seed);
            const float mottle = TiledNoise(u * 12, v * 12, 12, seed + 3);
            const float fine = TiledNoise(u * 32, v * 32, 32, seed + 5);
            const float grain = TiledNoise(u * 64, v * 64, 64, seed + 7);
            // The sum can reach 1.02, which Byte clamps to 255. The lowest value, 0.6, gives 153.
            const float a = 0.6f + 0.18f * patches + 0.1f * mottle + 0.08f * fine + 0.06f * grain;
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(n) + static_cast<std::size_t>(x)] = {255, 255, 255, Byte(a)};
        }
    tex->SetPixels32(std::move(pixels));
    tex->Apply();
    return tex;
}

}  // namespace content::release_game
