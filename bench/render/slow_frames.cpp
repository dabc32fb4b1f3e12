#include "slow_frames.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>

namespace bench {
namespace {

double ClockMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

long Preemptions() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nivcsw;
}

constexpr double kBudgetMs = 1000.0 / 60.0;

void PrintHeader() {
    std::printf("  %-10s %6s %5s %6s %5s %6s %5s %6s %6s %4s %7s %5s %9s\n", "", "wall", "bot", "update", "draw",
                "finish", "swap", "cpu", "main", "pre", "redrawn", "draws", "uploads  view moved");
}

void PrintRow(const char* label, const FrameParts& f, double count) {
    const double n = std::max(count, 1.0);
    char uploads[48];
    std::snprintf(uploads, sizeof uploads, "%.1f/%.1f/%.1f %.0fk", f.textureUploads / n, f.partialUploads / n,
                  f.meshUploads / n, static_cast<double>(f.uploadedPixels) / n / 1000.0);
    std::printf("  %-10s %6.1f %5.1f %6.1f %5.1f %6.1f %5.1f %6.1f %6.1f %4.1f %6.0f%% %5.0f %s %.0f%%\n", label,
                f.wallMs / n, f.botMs / n, f.updateMs / n, f.drawMs / n, f.finishMs / n, f.swapMs / n,
                f.processCpuMs / n, f.mainCpuMs / n, static_cast<double>(f.preempted) / n, 100.0 * f.redrawn / n,
                f.drawCalls / n, uploads, 100.0 * f.viewChanged / n);
}

void Add(FrameParts& sum, const FrameParts& f) {
    sum.wallMs += f.wallMs;
    sum.botMs += f.botMs;
    sum.updateMs += f.updateMs;
    sum.drawMs += f.drawMs;
    sum.finishMs += f.finishMs;
    sum.swapMs += f.swapMs;
    sum.processCpuMs += f.processCpuMs;
    sum.mainCpuMs += f.mainCpuMs;
    sum.preempted += f.preempted;
    sum.redrawn += f.redrawn;
    sum.drawCalls += f.drawCalls;
    sum.textureUploads += f.textureUploads;
    sum.partialUploads += f.partialUploads;
    sum.uploadedPixels += f.uploadedPixels;
    sum.meshUploads += f.meshUploads;
    sum.viewChanged += f.viewChanged;
}

}  // namespace

void CpuClocks::Start() {
    process_ = ClockMs(CLOCK_PROCESS_CPUTIME_ID);
    thread_ = ClockMs(CLOCK_THREAD_CPUTIME_ID);
    preempted_ = Preemptions();
}

void CpuClocks::Stop(FrameParts& parts) const {
    parts.processCpuMs = ClockMs(CLOCK_PROCESS_CPUTIME_ID) - process_;
    parts.mainCpuMs = ClockMs(CLOCK_THREAD_CPUTIME_ID) - thread_;
    parts.preempted = Preemptions() - preempted_;
}

void PrintSlowFrames(const std::vector<std::string>& stepOrder,
                     const std::map<std::string, std::vector<FrameParts>>& byStep, int slowest) {
    std::printf("\nSlowest frames per step (ms; cpu = all threads, main = the main thread, pre = times the main "
                "thread was preempted; uploads = whole textures / rectangles / meshes, pixels)\n");
    for (const std::string& step : stepOrder) {
        const auto found = byStep.find(step);
        if (found == byStep.end() || found->second.empty()) continue;
        std::vector<FrameParts> frames = found->second;
        FrameParts all, over;
        int overCount = 0;
        for (const FrameParts& f : frames) {
            Add(all, f);
            if (f.wallMs > kBudgetMs) Add(over, f), ++overCount;
        }
        std::printf("%s: %zu frames, %d over 16.7 ms\n", step.c_str(), frames.size(), overCount);
        PrintHeader();
        PrintRow("mean", all, static_cast<double>(frames.size()));
        if (overCount > 0) PrintRow("mean over", over, overCount);
        std::sort(frames.begin(), frames.end(), [](const FrameParts& a, const FrameParts& b) { return a.wallMs > b.wallMs; });
        for (std::size_t i = 0; i < frames.size() && i < static_cast<std::size_t>(slowest); ++i) {
            char label[24];
            std::snprintf(label, sizeof label, "#%d", frames[i].frame);
            PrintRow(label, frames[i], 1);
        }
    }
}

}  // namespace bench
