// Frame times of a windowed run: the summary's figures and the graph drawn
// with --fps.
#include "platform/sdl/frame_times.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::FrameTimes;

struct SummaryCase {
    const char* name;
    std::vector<double> seconds;
    double median, p99, worst;
};

TEST(FrameTimes, SummaryTakesMedianNinetyNinthPercentileAndWorst) {
    std::vector<double> hundred;
    for (int i = 1; i <= 100; ++i) hundred.push_back(i * 0.001);  // 1 .. 100 ms, shuffled below
    std::swap(hundred[3], hundred[97]);
    const SummaryCase cases[] = {
        {"one", {0.010}, 0.010, 0.010, 0.010},
        {"odd", {0.030, 0.010, 0.020}, 0.020, 0.030, 0.030},
        {"hundred", hundred, 0.050, 0.099, 0.100},
    };
    for (const SummaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        FrameTimes times;
        for (double s : c.seconds) times.Add(s);
        const engine::FrameTimeSummary s = times.Summary();
        EXPECT_EQ(s.frames, c.seconds.size());
        EXPECT_NEAR(s.median, c.median, 1e-6);
        EXPECT_NEAR(s.p99, c.p99, 1e-6);
        EXPECT_NEAR(s.worst, c.worst, 1e-6);
    }
}

TEST(FrameTimes, SummaryTextNamesTheFigures) {
    FrameTimes times;
    EXPECT_EQ(times.SummaryText(), "frame times: no frames");
    for (double s : {0.008, 0.012, 0.031}) times.Add(s);
    EXPECT_EQ(times.SummaryText(),
              "frame times over 3 frames: median 12.0 ms, 99th percentile 31.0 ms, worst 31.0 ms");
}

TEST(FrameTimes, GraphHasABarPerRecentFrameRedOverBudget) {
    FrameTimes times;
    for (int i = 0; i < 200; ++i) times.Add(i % 2 ? 0.020 : 0.005);
    engine::DrawList list;
    times.AppendGraph(list, 720, 1280);
    // Backdrop, 120 bars (the latest frames), two marks.
    ASSERT_EQ(list.quads.size(), 1u + 120u + 2u);
    int red = 0;
    for (std::size_t i = 1; i <= 120; ++i) red += list.quads[i].color.g < 0.5f;
    EXPECT_EQ(red, 60);
    // The bars stay inside a narrow screen.
    engine::DrawList narrow;
    times.AppendGraph(narrow, 100, 200);
    for (const engine::DrawQuad& q : narrow.quads) EXPECT_LE(q.corners[1].x, 92.0f + 1e-3f);
}

}  // namespace
