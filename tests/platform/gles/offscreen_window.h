// Test fixture pieces: an engine drawing into an offscreen window.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/renderer.h"
#include "platform/window.h"

namespace render_test {

// An engine with a 720 x 1280 offscreen window whose renderer draws from the
// engine's render hook.
struct OffscreenScene {
    engine::Engine engine;
    engine::DesktopWindow window;
    bool opened = false;

    explicit OffscreenScene(int width = 720, int height = 1280);
    ~OffscreenScene();
    // Steps `frames` frames of 1/60 s (each drawn).
    void Run(int frames);
    // Draws the current state again without stepping and reads it back.
    engine::FrameImage Draw();
};

// Pixels of `a` and `b` whose colours differ by more than `tolerance` in a channel.
struct Difference {
    int count = 0;
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool At(int x, int y) const;
    std::vector<bool> mask;
    int width = 0;
};
Difference Compare(const engine::FrameImage& a, const engine::FrameImage& b, int tolerance = 8);

}  // namespace render_test
