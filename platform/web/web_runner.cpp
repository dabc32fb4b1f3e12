#include "platform/web/web_runner.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/web/browser_page.h"

namespace engine::web {

namespace {

constexpr double kMaxFrameSeconds = 0.1;  // a hidden tab's gap counts as this
constexpr const char* kCanvas = "#canvas";

struct BrowserLoop {
    std::unique_ptr<Engine> engine;
    DesktopWindow window;
    double lastMs = 0;
    std::function<bool(Engine&)> driver;  // empty once it is done
};

void Frame(void* arg) {
    BrowserLoop& loop = *static_cast<BrowserLoop*>(arg);
    Engine& engine = *loop.engine;
    if (GameHeld()) {
        loop.lastMs = emscripten_get_now();  // the held time does not count as a frame's
        return;
    }
    if (TakeBackPress()) {
        engine.input().SetKey(KeyCode::Escape, true);
        engine.input().SetKey(KeyCode::Escape, false);
    }
    loop.window.PumpEvents(engine);
    if (engine.quitRequested()) {
        // A page cannot close itself; the last frame stays on the canvas.
        Log("The game quit; the page stays as it is");
        emscripten_cancel_main_loop();
        return;
    }
    if (loop.driver && !loop.driver(engine)) loop.driver = nullptr;
    const double now = emscripten_get_now();
    const double dt = std::clamp((now - loop.lastMs) / 1000.0, 0.0, kMaxFrameSeconds);
    loop.lastMs = now;
    engine.Step(static_cast<float>(dt));
    loop.window.Present();
}

}  // namespace

int RunInBrowser(std::unique_ptr<Engine> engine, const WindowOptions& options, std::function<bool(Engine&)> driver) {
    WindowOptions window = options;
    // The page's layout sizes the canvas; the window starts at that size.
    double cssWidth = 0, cssHeight = 0;
    if (emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight) == EMSCRIPTEN_RESULT_SUCCESS &&
        cssWidth >= 1 && cssHeight >= 1) {
        window.width = static_cast<int>(cssWidth);
        window.height = static_cast<int>(cssHeight);
    }
    window.resizable = true;  // SDL then follows the canvas's CSS size
    window.offscreen = false;
    // The page owns the loop for its whole life; it is never freed.
    auto* loop = new BrowserLoop{std::move(engine), {}, emscripten_get_now(), std::move(driver)};
    if (Status opened = loop->window.Open(*loop->engine, window); !opened) {
        LogError(opened.error().message);
        return 1;
    }
    Log("Page: canvas " + std::to_string(window.width) + "x" + std::to_string(window.height) +
        " CSS pixels at device pixel ratio " + std::to_string(emscripten_get_device_pixel_ratio()));
    loop->engine->SetRenderHook([loop] { loop->window.Render(*loop->engine); });
    // 0 frames per second: the browser's own frame rate (requestAnimationFrame);
    // no simulated endless loop, so main returns and the runtime stays.
    emscripten_set_main_loop_arg(Frame, loop, 0, false);
    return 0;
}

}  // namespace engine::web
