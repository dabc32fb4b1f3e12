/*
 * Opens an offscreen engine window for tests and ties its Render to the engine's render hook, so a
 * Step also draws. Draw renders outside a step, leaving engine time alone. Compare marks differing
 * pixels of two images in a row-by-row mask and grows a box around them.
 */
#include "offscreen_window.h"

#include <algorithm>
#include <cstdlib>

namespace render_test {

OffscreenScene::OffscreenScene(int width, int height) {
    // SDL reads this variable when its video part starts, so it must be set before Open.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::WindowOptions options;
    options.width = width;
    options.height = height;
    options.offscreen = true;
    options.vsync = false;
    engine::Status status = window.Open(engine, options);
    if (!status) engine::LogError(status.error().message);
    opened = status.ok();
    engine.SetRenderHook([this] { window.Render(engine); });
}

OffscreenScene::~OffscreenScene() {
    // The hook captures `this`, so it goes before the window closes.
    engine.SetRenderHook(nullptr);
    window.Close();
}

void OffscreenScene::Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
}

engine::FrameImage OffscreenScene::Draw() {
    window.Render(engine);
    return window.ReadPixels();
}

bool Difference::At(int x, int y) const { return mask[static_cast<std::size_t>(y) * width + x]; }

Difference Compare(const engine::FrameImage& a, const engine::FrameImage& b, int tolerance) {
    Difference d;
    d.width = a.width;
    d.mask.assign(a.pixels.size(), false);
    // Loops over the size of `a`, so `b` must be at least as large.
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const engine::Color32 p = a.At(x, y), q = b.At(x, y);
            const int dr = std::abs(p.r - q.r), dg = std::abs(p.g - q.g), db = std::abs(p.b - q.b);
            if (std::max({dr, dg, db}) <= tolerance) continue;
            d.mask[static_cast<std::size_t>(y) * a.width + x] = true;
            ++d.count;
            d.minX = std::min(d.minX, x), d.maxX = std::max(d.maxX, x);
            d.minY = std::min(d.minY, y), d.maxY = std::max(d.maxY, y);
        }
    return d;
}

}  // namespace render_test
