// Runs the game without a window: every frame advances time by the same
// fixed amount, the pointer comes from a script or a bot.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/pointer_script.h"

namespace engine {
class Engine;
}

namespace app {

struct HeadlessBounds {
    std::optional<int> frames;
    std::optional<double> seconds;
    double frameTime = 1.0 / 60.0;
};

struct RunSummary {
    int frames = 0;
    double simulatedSeconds = 0;
    bool quit = false;  // the game asked to quit
};

// Called before each frame; returns false when it has nothing more to do
// (a bot that finished its orders).
using FrameDriver = std::function<bool(engine::Engine&)>;

// Runs until the bound is reached, the game quits, or (without a bound) the
// script and the driver are done; with neither a bound, a script nor a
// driver, 600 frames.
RunSummary RunHeadless(engine::Engine& engine, const HeadlessBounds& bounds, PointerScript script,
                       FrameDriver driver = {});

}  // namespace app
