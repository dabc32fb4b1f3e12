// Pointer and key latching: Down and Up last exactly one frame.
#include <gtest/gtest.h>

#include "tests/platform/core/probe.h"

using namespace engine;

namespace {

// What one frame reports for mouse button 0: the press edge, the held state and the release edge.
struct Frame {
    bool down, held, up;
};

// Plays one frame per entry: feed the input, Latch once, then read button 0. A nullptr entry is a
// frame with no new input, which lets events still waiting from earlier frames come out.
std::vector<Frame> LatchFrames(Input& in, const std::vector<std::function<void()>>& beforeFrames) {
    std::vector<Frame> out;
    for (const auto& feed : beforeFrames) {
        // Calling an empty std::function throws std::bad_function_call, so nullptr entries must be
        // skipped here.
        if (feed) feed();
        in.Latch();
        out.push_back({in.GetMouseButtonDown(0), in.GetMouseButton(0), in.GetMouseButtonUp(0)});
    }
    return out;
}

bool operator==(const Frame& a, const Frame& b) { return a.down == b.down && a.held == b.held && a.up == b.up; }

}  // namespace

TEST(Input, PressAndReleaseBetweenTwoFramesAreSeenInTwoFrames) {
    Input in;
    // Both events arrive before the first Latch. The press takes frame 0 and the release waits for
    // frame 1, so a quick tap is not lost.
    auto frames = LatchFrames(in, {[&] {
                               in.SetPointer({10, 20}, true);
                               in.SetPointer({30, 40}, false);
                           },
                           nullptr, nullptr});
    EXPECT_TRUE(frames[0] == (Frame{true, true, false}));
    EXPECT_TRUE(frames[1] == (Frame{false, false, true}));
    EXPECT_TRUE(frames[2] == (Frame{false, false, false}));
    EXPECT_EQ(in.mousePosition(), (Vector3{30, 40, 0}));
}

TEST(Input, HeldPointerMovesWithoutNewPresses) {
    Input in;
    in.SetPointer({0, 0}, true);
    in.Latch();
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    // The button is already down, so a second SetPointer with true is only a move and must not
    // raise Down again.
    in.SetPointer({5, 0}, true);
    in.MovePointer({8, 3});
    in.Latch();
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_EQ(in.mousePosition(), (Vector3{8, 3, 0})) << "all moves of a frame apply";
    // The delta runs from the last latched position: {8, 3} minus {0, 0}, not minus the
    // intermediate {5, 0}.
    EXPECT_EQ(in.mouseDelta(), (Vector2{8, 3}));
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.touchCount(), 1);
    in.Latch();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    in.SetPointer({8, 3}, false);
    in.Latch();
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_EQ(in.touchCount(), 1) << "the ending touch counts in its last frame";
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    in.Latch();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.GetMouseButton(1));
}

TEST(Input, TwoTapsBetweenFramesAreFourFrames) {
    Input in;
    in.SetPointer({1, 1}, true);
    in.SetPointer({1, 1}, false);
    in.SetPointer({2, 2}, true);
    in.SetPointer({2, 2}, false);
    // All four events are queued before the first frame. Each Latch lets out one button change,
    // and the fifth frame shows that nothing is left over.
    std::vector<Frame> frames = LatchFrames(in, {nullptr, nullptr, nullptr, nullptr, nullptr});
    const Frame expected[] = {{true, true, false}, {false, false, true}, {true, true, false}, {false, false, true},
                              {false, false, false}};
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(frames[i] == expected[i]) << "frame " << i;
}

TEST(Input, KeysLatchPerFrame) {
    Input in;
    in.SetKey(KeyCode::Escape, true);
    in.SetKey(KeyCode::Escape, false);
    in.SetKey(KeyCode::Space, true);
    in.Latch();
    EXPECT_TRUE(in.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(in.GetKey(KeyCode::Escape));
    // Space was fed after Escape's release, yet its Down shows in this same frame: a waiting
    // release of one key does not hold back another key.
    EXPECT_TRUE(in.GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(in.anyKeyDown());
    in.Latch();
    EXPECT_TRUE(in.GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(in.GetKey(KeyCode::Escape));
    EXPECT_FALSE(in.GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(in.GetKey(KeyCode::Space));
    // Reset drops the held Space at once, with no Latch in between.
    in.Reset();
    EXPECT_FALSE(in.GetKey(KeyCode::Space));
}

TEST(Input, EngineLatchesAtTheStartOfEachFrame) {
    Engine e;
    testutil::Probe& p = e.CreateObject("reader").AddComponent<testutil::Probe>();
    std::vector<int> downFrames, upFrames;
    p.onUpdate = [&](testutil::Probe& self) {
        const Input& in = self.engine().input();
        if (in.GetMouseButtonDown(0)) downFrames.push_back(self.engine().frameCount());
        if (in.GetMouseButtonUp(0)) upFrames.push_back(self.engine().frameCount());
    };
    e.input().SetPointer({100, 200}, true);
    e.input().SetPointer({100, 200}, false);
    // The first Step is frame 1 and latches before Update, so the reader sees the press in frame 1
    // and the release in frame 2. The two further frames show that neither edge repeats.
    for (int i = 0; i < 4; ++i) e.Step(0.016f);
    EXPECT_EQ(downFrames, std::vector<int>{1});
    EXPECT_EQ(upFrames, std::vector<int>{2});
    EXPECT_EQ(e.screen().width, 720);
    EXPECT_EQ(e.screen().height, 1280);
}
