// Milliseconds per frame of the showcase screen at 720 x 1280, drawn with
// the GLES renderer on SDL's offscreen driver (llvmpipe when no GPU is
// there). "Frame" is one engine step with its drawing, waiting until the
// drawing is done, and the buffer swap; "FrameAndReadBack" adds reading the
// pixels back (what a screenshot costs).
// LP_NUM_THREADS limits llvmpipe's threads to see a phone-like budget.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "content/showcase/showcase.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace {

struct Showcase {
    engine::Engine engine;
    engine::DesktopWindow window;
    bool ok = false;

    Showcase() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::WindowOptions options;
        options.offscreen = true;
        options.vsync = false;
        engine::Status opened = window.Open(engine, options);
        ok = opened.ok();
        if (!ok) {
            engine::LogError(opened.error().message);
            return;
        }
        engine.SetRenderHook([this] { window.Render(engine); });
        engine::Resources::SetFolder(JEWELRY_CONTENT_DATA);  // the screen's file
        content::RegisterShowcase(engine);
        engine.LoadScreen(content::kShowcaseScreen);
        for (int i = 0; i < 30; ++i) Frame();  // shaders compiled, meshes and glyphs uploaded
    }
    ~Showcase() {
        engine.SetRenderHook(nullptr);
        window.Close();
    }
    void Frame() {
        engine.Step(1.0f / 60.0f);
        window.Present();
    }
};

void Frame(benchmark::State& state, bool readBack) {
    Showcase s;
    if (!s.ok) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    const auto* stats = &s.window.renderer()->stats();
    for (auto _ : state) {
        s.engine.Step(1.0f / 60.0f);
        s.window.renderer()->Finish();
        if (readBack) benchmark::DoNotOptimize(s.window.ReadPixels().pixels.data());
        s.window.Present();
    }
    state.counters["draw_calls"] = stats->drawCalls;
    state.counters["triangles"] = stats->triangles;
    state.counters["ui_quads"] = stats->overlayQuads;
}

void BM_ShowcaseFrame(benchmark::State& state) { Frame(state, false); }
void BM_ShowcaseFrameAndReadBack(benchmark::State& state) { Frame(state, true); }

BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ShowcaseFrameAndReadBack)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
