// What one benchmarked frame was made of, and the report of the slowest
// frames of each step: where their wall time went (the bot's look, the
// engine's update, the renderer's draw calls, waiting for the GPU, the swap),
// how much CPU the process and the main thread used (far less CPU than wall
// time means the frame waited for a CPU another job held), and what the
// renderer did (share of the screen drawn again, draws, uploads).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace bench {

struct FrameParts {
    int frame = 0;
    double wallMs = 0;
    double botMs = 0, updateMs = 0, drawMs = 0, finishMs = 0, swapMs = 0;
    double processCpuMs = 0;  // every thread: the rasteriser's too
    double mainCpuMs = 0;     // the main thread alone
    long preempted = 0;       // the main thread's involuntary context switches
    double redrawn = 0;       // share of the screen drawn again
    int drawCalls = 0;
    int textureUploads = 0;    // whole textures sent
    int partialUploads = 0;    // changed rectangles sent
    long long uploadedPixels = 0;
    int meshUploads = 0;
    int viewChanged = 0;  // 1 when a camera or light differs from the last frame's
};

// Clocks read at the start of a frame; Stop gives their differences.
class CpuClocks {
public:
    void Start();
    void Stop(FrameParts& parts) const;

private:
    double process_ = 0, thread_ = 0;
    long preempted_ = 0;
};

// Per step: the mean parts of all its frames and of those over the frame
// budget, then its `slowest` slowest frames one by one.
void PrintSlowFrames(const std::vector<std::string>& stepOrder,
                     const std::map<std::string, std::vector<FrameParts>>& byStep, int slowest);

}  // namespace bench
