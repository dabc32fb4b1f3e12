#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "platform/content_watch.h"
#include "platform/engine.h"
#include "platform/heap_trim.h"
#include "platform/sdl/frame_times.h"
#include "platform/ui_system.h"
#include "platform/window.h"

namespace engine {

namespace {

constexpr double kMaxFrameSeconds = 0.1;  // longer gaps (a debugger, a drag of the window) count as this
constexpr int kFallbackFrameRate = 60;    // cap when the game sets none and there is no vsync
constexpr double kWatchSeconds = 1.0;     // between checks of the content folder

// Reloads the current screen when a content file changed since the last check.
void ReloadOnContentChange(Engine& engine, ContentWatcher& watcher) {
    const std::vector<std::filesystem::path> changed = watcher.Poll();
    if (changed.empty() || engine.activeScreen().empty()) return;
    const std::string file = std::filesystem::relative(changed.front(), watcher.folder()).generic_string();
    Log("content changed: " + file + ", reloading " + engine.activeScreen());
    engine.LoadScreen(engine.activeScreen());
}

}  // namespace

int RunWindowed(Engine& engine, const WindowOptions& windowOptions, const WindowedRunOptions& run) {
    TuneHeapForWindow();
    DesktopWindow window;
    if (Status opened = window.Open(engine, windowOptions); !opened) {
        LogError(opened.error().message);
        return 1;
    }
    HeapTrimmer trimmer(engine);
    engine.SetRenderHook([&] { window.Render(engine); });
    FrameTimes times;
    DrawList overlayWithGraph;
    if (run.showFrameTimes) {
        window.SetOverlaySource([&](Engine& e) -> const DrawList* {
            overlayWithGraph.Clear();
            if (auto* ui = e.FindService<ui::UISystem>()) ui->BuildDrawList(overlayWithGraph);
            times.AppendGraph(overlayWithGraph, e.screen().width, e.screen().height);
            return &overlayWithGraph;
        });
    }

    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    int frames = 0;
    bool shotWritten = false, shotFailed = false;
    // Without a display nothing holds the loop back: the GPU's work is
    // waited for every frame, as a swap with vsync would, so that queued
    // frames neither pile up in memory nor hide what a frame costs.
    // (SDL_VIDEODRIVER=offscreen counts as well as the window option.)
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreen = windowOptions.offscreen || (driver && std::string_view(driver) == "offscreen");
    // The display's sync, when there is one; the game may switch it off
    // (vSyncCount 0) and on again while it runs.
    const bool displaySync = windowOptions.vsync && !offscreen && SDL_GL_GetSwapInterval() != 0;
    bool vsync = displaySync;
    std::unique_ptr<ContentWatcher> watcher;
    if (!run.watchContentFolder.empty()) watcher = std::make_unique<ContentWatcher>(run.watchContentFolder);
    Uint64 lastWatch = last;

    while (!engine.quitRequested()) {
        if (run.frames && frames >= *run.frames) break;
        window.PumpEvents(engine);
        if (engine.quitRequested()) break;
        if (engine.paused() && !run.fixedFrameTime) {
            // Minimised: nothing to draw; wait for the window to come back.
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            continue;
        }

        const Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / ticksPerSecond;
        last = now;
        if (run.fixedFrameTime) dt = *run.fixedFrameTime;
        dt = std::clamp(dt, 0.0, kMaxFrameSeconds);
        const Uint64 frameStart = now;

        if (watcher && static_cast<double>(now - lastWatch) / ticksPerSecond >= kWatchSeconds) {
            lastWatch = now;
            ReloadOnContentChange(engine, *watcher);
        }
        // The screenshot's frame is drawn even when it ends in a load, so the
        // picture saved is that frame's own.
        const bool shotDue = !run.screenshotFile.empty() && run.frames && frames + 1 == *run.frames;
        window.SetHoldBeforeLoads(!shotDue);
        engine.Step(static_cast<float>(dt));
        trimmer.AfterFrame();
        ++frames;
        // The game may turn vertical sync off (or on again) during a frame.
        if (displaySync && vsync != (engine.vSyncCount > 0)) {
            vsync = engine.vSyncCount > 0;
            SDL_GL_SetSwapInterval(vsync ? 1 : 0);
        }

        if (!run.screenshotFile.empty() && run.frames && frames == *run.frames) {
            shotFailed = !window.SavePng(run.screenshotFile);
            shotWritten = true;
        }
        if (offscreen && window.renderer()) window.renderer()->Finish();
        window.Present();
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / ticksPerSecond;
        times.Add(spent);

        if (run.fixedFrameTime) continue;
        int rate = engine.targetFrameRate;
        if (rate <= 0 && !vsync) rate = kFallbackFrameRate;
        if (rate > 0) {
            const double wait = 1.0 / rate - spent;
            if (wait > 0.0005) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
    }

    if (!run.screenshotFile.empty() && !shotWritten) {
        // The run ended another way (the game quit): draw the final state once more.
        window.Render(engine);
        shotFailed = !window.SavePng(run.screenshotFile);
    }
    Log(times.SummaryText());
    engine.SetRenderHook(nullptr);
    window.SetOverlaySource(nullptr);
    window.Close();
    return shotFailed ? 1 : 0;
}

bool SaveOffscreenScreenshot(Engine& engine, const std::string& path) {
    WindowOptions options;
    options.width = engine.screen().width;
    options.height = engine.screen().height;
    options.offscreen = true;
    options.resizable = false;
    options.vsync = false;
    DesktopWindow window;
    if (Status opened = window.Open(engine, options); !opened) {
        LogError(opened.error().message);
        return false;
    }
    window.Render(engine);
    const bool ok = window.SavePng(path);
    window.Close();
    return ok;
}

}  // namespace engine
