#include "app/headless_runner.h"

#include "app/script_player.h"
#include "platform/engine.h"

namespace app {

RunSummary RunHeadless(engine::Engine& engine, const HeadlessBounds& bounds, PointerScript script,
                       FrameDriver driver) {
    constexpr int kDefaultFrames = 600;
    const bool hasScript = !script.commands.empty();
    const bool bounded = bounds.frames || bounds.seconds;
    ScriptPlayer player(std::move(script));
    RunSummary summary;
    bool driverActive = static_cast<bool>(driver);

    while (!engine.quitRequested()) {
        if (bounds.frames && summary.frames >= *bounds.frames) break;
        // The half-frame slack stops float rounding from adding a frame.
        if (bounds.seconds && summary.simulatedSeconds + bounds.frameTime * 0.5 > *bounds.seconds) break;
        if (!bounded && !hasScript && !driver && summary.frames >= kDefaultFrames) break;

        bool scriptBusy = player.BeforeFrame(engine.input(), bounds.frameTime);
        if (driverActive) driverActive = driver(engine);
        if (engine.quitRequested()) break;
        // Without a bound the run ends one frame after the script and the driver.
        if (!bounded && (hasScript || driver) && !scriptBusy && player.finished() && !driverActive) {
            engine.Step(static_cast<float>(bounds.frameTime));
            ++summary.frames;
            summary.simulatedSeconds += bounds.frameTime;
            break;
        }
        engine.Step(static_cast<float>(bounds.frameTime));
        ++summary.frames;
        summary.simulatedSeconds += bounds.frameTime;
    }
    summary.quit = engine.quitRequested();
    return summary;
}

}  // namespace app
