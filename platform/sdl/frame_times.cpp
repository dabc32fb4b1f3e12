#include "platform/sdl/frame_times.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

constexpr int kGraphFrames = 120;
constexpr float kPixelsPerSecond = 5000.0f;  // 1 px per 0.2 ms
constexpr float kBarWidth = 3.0f;
constexpr float kMargin = 8.0f;
constexpr double kFrameBudget = 1.0 / 60.0;

// The value at fraction q of the sorted list (nearest rank).
double Quantile(const std::vector<float>& sorted, double q) {
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size())));
    return sorted[std::min(sorted.size() - 1, rank == 0 ? 0 : rank - 1)];
}

}  // namespace

void FrameTimes::Add(double seconds) { all_.push_back(static_cast<float>(std::max(0.0, seconds))); }

FrameTimeSummary FrameTimes::Summary() const {
    FrameTimeSummary s;
    s.frames = all_.size();
    if (all_.empty()) return s;
    std::vector<float> sorted = all_;
    std::sort(sorted.begin(), sorted.end());
    s.median = Quantile(sorted, 0.5);
    s.p99 = Quantile(sorted, 0.99);
    s.worst = sorted.back();
    return s;
}

std::string FrameTimes::SummaryText() const {
    const FrameTimeSummary s = Summary();
    if (s.frames == 0) return "frame times: no frames";
    char text[160];
    std::snprintf(text, sizeof text, "frame times over %zu frames: median %.1f ms, 99th percentile %.1f ms, worst %.1f ms",
                  s.frames, s.median * 1e3, s.p99 * 1e3, s.worst * 1e3);
    return text;
}

void FrameTimes::AppendGraph(DrawList& list, int screenWidth, int /*screenHeight*/) const {
    const int shown = static_cast<int>(std::min<std::size_t>(all_.size(), kGraphFrames));
    const float width = std::min(static_cast<float>(screenWidth) - 2 * kMargin, kGraphFrames * kBarWidth);
    const float budget = static_cast<float>(kFrameBudget) * kPixelsPerSecond;
    list.AddRect({kMargin, kMargin, width, 2 * budget + 4}, Color(0, 0, 0, 0.45f));
    for (int i = 0; i < shown; ++i) {
        const float t = all_[all_.size() - static_cast<std::size_t>(shown - i)];
        const float height = std::min(t * kPixelsPerSecond, 2 * budget + 4);
        const Color color = t > kFrameBudget ? Color(1, 0.25f, 0.2f, 0.9f) : Color(0.3f, 1, 0.4f, 0.9f);
        const float x = kMargin + static_cast<float>(i) * kBarWidth;
        if (x + kBarWidth > kMargin + width) break;
        list.AddRect({x, kMargin, kBarWidth - 1, std::max(1.0f, height)}, color);
    }
    for (float mark : {budget, 2 * budget}) list.AddRect({kMargin, kMargin + mark, width, 1}, Color(1, 1, 1, 0.6f));
}

}  // namespace engine
