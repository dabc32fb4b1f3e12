// Frame times of a windowed run: what each frame took from its start to its
// presentation (the wait that paces the loop left out), a summary for the
// log at exit, and a small graph of the latest frames drawn over the game
// (`--fps`).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/draw_list.h"

namespace engine {

struct FrameTimeSummary {
    std::size_t frames = 0;
    double median = 0, p99 = 0, worst = 0;  // seconds
};

class FrameTimes {
public:
    void Add(double seconds);
    std::size_t count() const { return all_.size(); }
    FrameTimeSummary Summary() const;
    // "frame times over N frames: median 8.1 ms, 99th percentile 12.4 ms,
    // worst 31.0 ms"; "no frames" when there were none.
    std::string SummaryText() const;
    // Bars of the latest frames at the bottom left of a screen of the given
    // size, one pixel of height per 0.2 ms, with marks at 16.7 and 33.3 ms;
    // bars past 16.7 ms are red.
    void AppendGraph(DrawList& list, int screenWidth, int screenHeight) const;

private:
    std::vector<float> all_;  // seconds, in order
};

}  // namespace engine
