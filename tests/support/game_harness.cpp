/*
 * Owns one engine at a time and drives it by whole frames of fixed length. The load and pointer
 * methods change engine state and then run a frame through Step, so the change has been processed
 * when they return. The stored screen registrations outlive each engine and are replayed on its
 * replacement.
 */
#include "tests/support/game_harness.h"

#include "platform/platform.h"
#include "platform/memory_prefs.h"
#include "platform/prefs.h"

namespace test_support {

GameHarness::GameHarness() {
    engine::ProcessState::ResetAll();
    // Installed here and not in MakeEngine, so the engines NewProcess makes find the same saved
    // values.
    engine::Platform::Current().prefs = std::make_unique<engine::MemoryPreferences>();
    engine::Logger::ClearRecords();
    engine::Random::Shared().Seed(engine::Random::kDefaultSeed);
    MakeEngine();
}

GameHarness::~GameHarness() {
    // The engine goes before the reset, so its teardown cannot leave changed process state behind
    // for the next test.
    engine_.reset();
    engine::ProcessState::ResetAll();
}

void GameHarness::MakeEngine() {
    engine_ = std::make_unique<engine::Engine>();
    for (auto& add : screens_) add(*engine_);
}

void GameHarness::AddScreens(std::function<void(engine::Engine&)> registerScreens) {
    registerScreens(*engine_);
    screens_.push_back(std::move(registerScreens));
}

void GameHarness::Load(const std::string& screen) {
    engine_->LoadScreen(screen);
    Step();
}

void GameHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Step(kFrameSeconds);
}

void GameHarness::StepSeconds(float seconds) {
    // Adding a half rounds to the nearest frame: 0.1 seconds runs 6 frames.
    int frames = static_cast<int>(seconds / kFrameSeconds + 0.5f);
    Step(frames);
}

bool GameHarness::StepUntil(const std::function<bool()>& done, float maxSeconds) {
    for (float t = 0; t < maxSeconds; t += kFrameSeconds) {
        if (done()) return true;
        Step();
    }
    // Checked once more because the loop's last frame may be the one that fulfils it.
    return done();
}

void GameHarness::Press(engine::Vector2 at) {
    pointer_ = at;
    engine_->input().SetPointer(at, true);
    Step();
}

void GameHarness::MoveTo(engine::Vector2 to) {
    pointer_ = to;
    engine_->input().MovePointer(to);
    Step();
}

void GameHarness::Release() {
    engine_->input().SetPointer(pointer_, false);
    Step();
}

void GameHarness::Tap(engine::Vector2 at) {
    Press(at);
    Release();
}

void GameHarness::Drag(engine::Vector2 from, engine::Vector2 to, int frames) {
    Press(from);
    for (int i = 1; i <= frames; ++i) MoveTo(engine::Vector2::Lerp(from, to, static_cast<float>(i) / frames));
    Release();
}

void GameHarness::NewProcess() {
    engine_.reset();
    engine::ProcessState::ResetAll();
    engine::Logger::ClearRecords();
    MakeEngine();
}

void GameHarness::NewInstall() { engine::Prefs().DeleteAll(); }

}  // namespace test_support
