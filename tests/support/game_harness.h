// A headless game for scenario tests: the engine stepped at a fixed frame
// time, screens registered, the pointer driven like a player's finger, and
// the process or the installation started afresh on demand.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine.h"

namespace test_support {

class GameHarness {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    // Starts as a new process on a new install: process-wide state reset, an
    // empty in-memory store, the log emptied, a fixed seed and clock.
    GameHarness();
    ~GameHarness();

    engine::Engine& engine() { return *engine_; }

    // Registers screens on this engine and on every engine NewProcess makes.
    void AddScreens(std::function<void(engine::Engine&)> registerScreens);
    // Loads a screen and runs one frame, so its objects have started.
    void Load(const std::string& screen);

    void Step(int frames = 1);
    void StepSeconds(float seconds);
    // Steps until `done` holds or `maxSeconds` pass; returns whether it held.
    bool StepUntil(const std::function<bool()>& done, float maxSeconds = 30.0f);

    // Pointer, in screen pixels with the origin at the bottom left.
    void Press(engine::Vector2 at);
    void MoveTo(engine::Vector2 to);
    void Release();
    // Press, one frame, release, one frame.
    void Tap(engine::Vector2 at);
    // Press at `from`, move in `frames` even steps to `to`, release.
    void Drag(engine::Vector2 from, engine::Vector2 to, int frames = 10);

    // A new process: the engine is torn down, process-wide state is reset and
    // a new engine with the same screens is made; the saved store is kept.
    void NewProcess();
    // A new install: the store is emptied (the running process is not reset).
    void NewInstall();

private:
    void MakeEngine();

    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::function<void(engine::Engine&)>> screens_;
    engine::Vector2 pointer_;
};

}  // namespace test_support
