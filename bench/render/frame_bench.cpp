// Frame times of whole orders of the game screen on the real renderer: the
// autoplay bot plays scripted orders (the same every run: fixed seed, fixed
// simulated frame time) into a 720 x 1280 offscreen window, and every frame
// (the bot's look, the engine step with its drawing, waiting for the GPU,
// the buffer swap) is timed on the wall clock and counted to the step the
// game was in. Prints per step the frames, median, 99th percentile and worst
// frame time, the share of the screen drawn again per frame (damage redraw),
// the resident memory after each order and the peak, and after each order
// where it is (anonymous or mapped files; the heap's bytes in use and free).
//
//   frame_bench [orders] [--profile] [--untuned-heap] [--slowest N] [--memory-trace FILE]
//               [--load-frames] [--no-hold] [--reloads N]   (default 3)
// With --no-hold the frame that ends in a screen load draws the old screen
// once more (as before DesktopWindow held that frame's picture).
// With --load-frames each order change and the two frames after it are
// printed one by one, split into the bot's look, the engine step without its
// drawing (the screen load is in the step), the drawing ("held": the frame
// kept the last picture, see DesktopWindow::Render), the heap trim, waiting
// for the GPU and the swap.
// With --profile every draw is waited for and timed, and its pixels counted:
// per step the overdraw (pixels drawn per screen pixel) and the draws that
// cost most are printed instead of honest frame times. The heap is tuned and
// trimmed after screen loads as in the game's window run, except with
// --untuned-heap (glibc's defaults, to see what that does). --slowest N
// prints each step's N slowest frames with what they were made of
// (slow_frames.h), and the mean of all its frames and of those over budget.
// --memory-trace FILE writes one line per frame (order, step, resident, heap
// in use and free, the main heap's bytes in use while the frame's draws were
// still queued, draw calls, triangles and the share of the screen drawn), to
// find where memory comes and goes.
// run_frame_bench.sh runs it at LP_NUM_THREADS=2 on two CPUs and on all
// cores. Figures only: nothing here fails on a slow machine.
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay.h"
#include "content/release_game/release_game.h"
#include "content/screens.h"
#include "flow/game_controller.h"
#include "platform/engine.h"
#include "platform/heap_trim.h"
#include "platform/light.h"
#include "platform/renderer.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "tests/support/game_harness.h"
#include "memory_probe.h"
#include "slow_frames.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* StepName(GameController::Steps step) {
    switch (step) {
        case GameController::Steps::CharacterOrder: return "order (client)";
        case GameController::Steps::Sharp: return "cut";
        case GameController::Steps::Polish: return "polish";
        case GameController::Steps::Melting: return "melting";
        case GameController::Steps::Insert: return "insert";
        case GameController::Steps::Sell: return "sell";
        case GameController::Steps::Final: return "final screen";
    }
    return "?";
}

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

// The resident memory's parts from /proc/self/status: "RssAnon" (heaps,
// the GPU's buffers), "RssFile" (code of the program and its libraries).
double StatusMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1) / 1024.0;
    return 0;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double Quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    const auto rank = static_cast<std::size_t>(q * static_cast<double>(v.size()) + 0.999999);
    return v[std::min(v.size() - 1, rank == 0 ? 0 : rank - 1)];
}

// Per step, the sum of the profiled draws over its frames.
struct StepProfile {
    int frames = 0;
    std::map<std::string, engine::RenderStats::DrawCost> costs;
};

void PrintProfile(const std::vector<std::string>& stepOrder, const std::map<std::string, StepProfile>& profiles,
                  double screenPixels) {
    std::printf("\nProfiled draws per frame (each draw waited for): pixels as screen fractions\n");
    for (const std::string& step : stepOrder) {
        const auto found = profiles.find(step);
        if (found == profiles.end() || found->second.frames == 0) continue;
        const StepProfile& p = found->second;
        const double frames = p.frames;
        double pixels = 0, ms = 0;
        std::vector<std::pair<std::string, engine::RenderStats::DrawCost>> rows(p.costs.begin(), p.costs.end());
        for (const auto& [name, cost] : rows) pixels += cost.pixels, ms += cost.milliseconds;
        std::printf("%-16s overdraw %.2f, draws %.1f ms\n", step.c_str(), pixels / frames / screenPixels, ms / frames);
        std::sort(rows.begin(), rows.end(),
                  [](const auto& a, const auto& b) { return a.second.milliseconds > b.second.milliseconds; });
        for (std::size_t i = 0; i < rows.size() && i < 8; ++i)
            std::printf("    %-40s %5.2f screens %6.2f ms\n", rows[i].first.c_str(),
                        rows[i].second.pixels / frames / screenPixels, rows[i].second.milliseconds / frames);
    }
}

// The bytes of every camera's view and every light: when they differ from
// the last frame's, the damage redraw draws that camera's whole viewport.
std::string ViewBytes(engine::Engine& e) {
    std::string bytes;
    const auto add = [&bytes](const auto& value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    for (engine::Camera* camera : engine::Camera::allCameras(e)) {
        add(camera->worldToCameraMatrix());
        add(camera->projectionMatrix());
        add(camera->pixelRect());
        add(camera->clearColor);
    }
    for (engine::Light* light : e.FindObjectsOfType<engine::Light>()) {
        if (!light->isActiveAndEnabled()) continue;
        add(light->direction());
        add(light->color);
        add(light->intensity);
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    int orders = 3;
    bool profile = false, tuneHeap = true, loadFrames = false, hold = true;
    int slowest = 0, reloads = 0;
    std::FILE* trace = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--profile") profile = true;
        else if (std::string_view(argv[i]) == "--slowest" && i + 1 < argc) slowest = std::max(0, std::atoi(argv[++i]));
        else if (std::string_view(argv[i]) == "--memory-trace" && i + 1 < argc) trace = std::fopen(argv[++i], "w");
        else if (std::string_view(argv[i]) == "--untuned-heap") tuneHeap = false;
        else if (std::string_view(argv[i]) == "--load-frames") loadFrames = true;
        else if (std::string_view(argv[i]) == "--no-hold") hold = false;
        else if (std::string_view(argv[i]) == "--reloads" && i + 1 < argc) reloads = std::max(1, std::atoi(argv[++i]));
        else orders = std::max(1, std::atoi(argv[i]));
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);

    test_support::GameHarness harness;  // in-memory store, fixed seed
    engine::Resources::SetFolder(JEWELRY_CONTENT_DATA);
    harness.AddScreens(content::RegisterScreens);
    engine::Engine& e = harness.engine();
    e.screen().width = 720;
    e.screen().height = 1280;

    // As the game's window run does (RunWindowed).
    if (tuneHeap) engine::TuneHeapForWindow();
    engine::DesktopWindow window;
    engine::WindowOptions options;
    options.offscreen = true;
    options.vsync = false;
    options.resizable = false;
    if (engine::Status opened = window.Open(e, options); !opened) {
        std::fprintf(stderr, "frame_bench: %s\n", opened.error().message.c_str());
        return 1;
    }
    double renderMs = 0;  // the drawing inside this frame's step
    e.SetRenderHook([&] {
        const auto r0 = Clock::now();
        window.Render(e);
        renderMs += std::chrono::duration<double, std::milli>(Clock::now() - r0).count();
    });
    window.renderer()->SetProfiling(profile);
    window.SetHoldBeforeLoads(hold);
    std::optional<engine::HeapTrimmer> trimmer;
    if (tuneHeap) trimmer.emplace(e);
    e.LoadScreen(content::kGameScreen);
    if (reloads > 0) {
        std::vector<double> loads;
        for (int i = 0; i < reloads; ++i) {
            e.Step(test_support::GameHarness::kFrameSeconds);
            window.renderer()->Finish();
            window.Present();
            const auto l0 = Clock::now();
            e.LoadScreen(content::kGameScreen);
            loads.push_back(std::chrono::duration<double, std::milli>(Clock::now() - l0).count());
        }
        std::printf("%d loads of the game screen: median %.1f ms, worst %.1f ms\n", reloads, Quantile(loads, 0.5),
                    *std::max_element(loads.begin(), loads.end()));
        window.Close();
        engine::Resources::SetFolder(engine::Resources::DefaultFolder);
        return 0;
    }

    app::AutoplayBot bot(orders, [](const app::AutoplayBot::OrderReport&, int) {});
    std::map<std::string, std::vector<double>> byStep;
    std::map<std::string, double> redrawnByStep;  // screens drawn again (damage redraw), summed
    std::map<std::string, StepProfile> profiles;
    std::map<std::string, std::vector<bench::FrameParts>> partsByStep;
    engine::RenderStats lastStats;
    std::string lastView;
    std::vector<std::string> stepOrder;
    std::vector<double> memoryAfterOrder, textureAfterOrder;
    std::vector<bench::MemorySample> samples;
    struct {
        double megabytes = 0;
        int order = 0;
        std::string step;
    } peak;
    const GameController* controller = nullptr;
    int played = 0;
    const auto start = Clock::now();
    int framesSinceChange = 99;
    for (int frame = 0; frame < 60 * 300 * orders; ++frame) {
        bench::CpuClocks clocks;
        clocks.Start();
        renderMs = 0;
        const auto t0 = Clock::now();
        if (!bot.Tick(e)) break;
        const auto t1 = Clock::now();
        e.Step(test_support::GameHarness::kFrameSeconds);
        const auto t2 = Clock::now();
        if (trimmer) trimmer->AfterFrame();
        const auto t3 = Clock::now();
        // The heap while the frame's draws are still queued in the driver.
        const double queuedMb = trace ? static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0) : 0.0;
        window.renderer()->Finish();
        const auto t4 = Clock::now();
        const bool held = window.heldThisFrame();
        window.Present();
        const auto t5 = Clock::now();
        const auto msBetween = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double, std::milli>(b - a).count();
        };
        const double ms = msBetween(t0, t5);
        bench::FrameParts parts;
        clocks.Stop(parts);
        parts.frame = frame;
        parts.wallMs = ms;
        parts.botMs = msBetween(t0, t1);
        parts.drawMs = renderMs;
        parts.updateMs = msBetween(t1, t3) - renderMs;  // the heap trim included
        parts.finishMs = msBetween(t3, t4);
        parts.swapMs = msBetween(t4, t5);

        // A new controller means the screen was built again in this frame:
        // the order change. The run's first frame (the first picture: the
        // driver compiles its shaders, every texture is uploaded) has its
        // own row.
        const GameController* now = e.FindObjectOfType<GameController>();
        std::string step = frame == 0            ? "first frame"
                           : now != controller ? "order change"
                           : now               ? StepName(now->currentStep())
                                               : "no game";
        controller = now;
        framesSinceChange = step == "order change" || step == "first frame" ? 0 : framesSinceChange + 1;
        if (loadFrames && framesSinceChange <= 2)
            std::printf("frame %5d %-16s %6.1f ms: look %.1f, step %.1f (drawing %.1f%s), trim %.1f, gpu %.1f, swap %.1f\n",
                        frame, framesSinceChange == 0 ? step.c_str() : "  after it", ms, msBetween(t0, t1),
                        msBetween(t1, t2) - renderMs, renderMs, held ? ", held" : "", msBetween(t2, t3),
                        msBetween(t3, t4), msBetween(t4, t5));
        if (!byStep.count(step)) stepOrder.push_back(step);
        // Where the peak is reached (read after the frame's timing).
        if (const double mb = ResidentMegabytes(); mb > peak.megabytes) peak = {mb, played + 1, step};
        byStep[step].push_back(ms);
        // A held frame drew nothing (the stats are still the last frame's).
        const engine::RenderStats& stats = window.renderer()->stats();
        const double redrawn = held ? 0.0 : static_cast<double>(stats.redrawnPixels) / (720.0 * 1280.0);
        redrawnByStep[step] += redrawn;
        parts.redrawn = redrawn;
        parts.drawCalls = held ? 0 : stats.drawCalls;
        if (slowest > 0) {
            std::string view = ViewBytes(e);
            parts.viewChanged = view != lastView ? 1 : 0;
            lastView = std::move(view);
        }
        parts.textureUploads = stats.fullTextureUploads - lastStats.fullTextureUploads;
        parts.partialUploads = stats.partialTextureUploads - lastStats.partialTextureUploads;
        parts.uploadedPixels = stats.uploadedTexturePixels - lastStats.uploadedTexturePixels;
        parts.meshUploads = stats.meshUploads - lastStats.meshUploads;
        lastStats = stats;
        partsByStep[step].push_back(parts);
        if (trace) {
            const struct mallinfo2 info = mallinfo2();
            std::fprintf(trace, "%d\t%d\t%s\t%.1f\t%.1f\t%.1f\t%.1f\t%d\t%d\t%.2f\n", frame, played + 1, step.c_str(),
                         ResidentMegabytes(), static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0),
                         static_cast<double>(info.fordblks) / (1024.0 * 1024.0), queuedMb, held ? 0 : stats.drawCalls,
                         held ? 0 : stats.triangles, redrawn);
        }
        if (profile && !held) {
            StepProfile& p = profiles[step];
            ++p.frames;
            for (const auto& [name, cost] : window.renderer()->stats().costs) {
                auto& sum = p.costs[name];
                sum.draws += cost.draws;
                sum.pixels += cost.pixels;
                sum.milliseconds += cost.milliseconds;
            }
        }
        if (bot.ordersPlayed() > played) {
            played = bot.ordersPlayed();
            memoryAfterOrder.push_back(ResidentMegabytes());
            samples.push_back(bench::SampleMemory());
            textureAfterOrder.push_back(static_cast<double>(window.renderer()->stats().textureBytes) / (1024.0 * 1024.0));
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The bot counts an order when it sees the next load of the screen, so
    // the last one is counted in the look that ends the run. The earlier
    // orders were measured after the frame that followed that look, which is
    // also the frame that trims the heap after the load; the last one is
    // measured at the same point, after one more frame (untimed).
    if (bot.ordersPlayed() > played) {
        e.Step(test_support::GameHarness::kFrameSeconds);
        if (trimmer) trimmer->AfterFrame();
        window.renderer()->Finish();
        window.Present();
        played = bot.ordersPlayed();
        memoryAfterOrder.push_back(ResidentMegabytes());
        samples.push_back(bench::SampleMemory());
    }
    if (bot.gaveUp()) std::fprintf(stderr, "frame_bench: the bot gave up after %d orders\n", played);
    e.SetRenderHook(nullptr);

    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("Frame times, %d orders played at 720 x 1280 (LP_NUM_THREADS=%s), %.1f s\n", played,
                threads ? threads : "unset", seconds);
    std::printf("%-16s %8s %10s %10s %10s %12s %9s\n", "step", "frames", "median", "p99", "worst", "over 16.7",
                "redrawn");
    std::vector<double> all;
    for (const std::string& step : stepOrder) {
        const std::vector<double>& v = byStep[step];
        all.insert(all.end(), v.begin(), v.end());
        const auto over = std::count_if(v.begin(), v.end(), [](double ms) { return ms > 1000.0 / 60.0; });
        std::printf("%-16s %8zu %7.1f ms %7.1f ms %7.1f ms %11.1f%% %8.0f%%\n", step.c_str(), v.size(),
                    Quantile(v, 0.5), Quantile(v, 0.99), *std::max_element(v.begin(), v.end()),
                    100.0 * static_cast<double>(over) / static_cast<double>(v.size()),
                    100.0 * redrawnByStep[step] / static_cast<double>(v.size()));
    }
    if (!all.empty())
        std::printf("%-16s %8zu %7.1f ms %7.1f ms %7.1f ms\n", "all", all.size(), Quantile(all, 0.5),
                    Quantile(all, 0.99), *std::max_element(all.begin(), all.end()));
    std::printf("resident memory after each order:");
    for (double mb : memoryAfterOrder) std::printf(" %.0f MB", mb);
    std::printf("\ntextures held by the GPU after each order:");
    for (double mb : textureAfterOrder) std::printf(" %.1f MB", mb);
    std::printf("\npeak resident memory: %.0f MB (at the end: %.0f MB anonymous, %.0f MB of mapped files)\n",
                PeakMegabytes(), StatusMegabytes("RssAnon"), StatusMegabytes("RssFile") + StatusMegabytes("RssShmem"));
    std::printf("highest resident memory seen after a frame: %.0f MB, order %d, %s\n", peak.megabytes, peak.order,
                peak.step.c_str());
    for (std::size_t i = 0; i < samples.size(); ++i)
        std::printf("after order %2zu: %s\n", i + 1, bench::Describe(samples[i]).c_str());
    if (profile) PrintProfile(stepOrder, profiles, 720.0 * 1280.0);
    if (slowest > 0) bench::PrintSlowFrames(stepOrder, partsByStep, slowest);
    if (trace) std::fclose(trace);
    window.Close();
    engine::Resources::SetFolder(engine::Resources::DefaultFolder);
    return played == orders ? 0 : 1;
}
