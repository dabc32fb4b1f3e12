// The game screen "Release_Game" loaded headless for content tests: a new
// process on a new install, the real screen builder and the localization
// tables from the source tree, the pointer driven like a finger.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/release_game/release_game.h"
#include "flow/game_controller.h"
#include "platform/platform.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/memory_prefs.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/ui.h"

namespace release_game_test {

class ReleaseGameTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Platform::Current().prefs = std::make_unique<engine::MemoryPreferences>();
        engine::Logger::ClearRecords();
        engine::Random::Shared().Seed(engine::Random::kDefaultSeed);
        engine::Device::SetSystemLanguage(language);
        previousFolder_ = engine::Resources::folder();
        // The shipped tables of the source tree.
        engine::Resources::SetFolder(JEWELRY_CONTENT_DATA);
        e_ = std::make_unique<engine::Engine>();
        e_->screen().width = 720;
        e_->screen().height = 1280;
        content::RegisterReleaseGame(*e_);
    }
    void TearDown() override {
        e_.reset();
        engine::ProcessState::ResetAll();
        engine::Device::Reset();
        engine::Resources::SetFolder(previousFolder_);
    }

    engine::Engine& E() { return *e_; }
    GameController& gc() { return *GameController::Instance; }

    void Load() {
        E().LoadScreen(content::kGameScreen);
        Step();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) E().Step(kFrame);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
    bool StepUntil(const std::function<bool()>& done, float maxSeconds) {
        for (float t = 0; t < maxSeconds; t += kFrame) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    void Press(engine::Vector2 at) {
        pointer_ = at;
        E().input().SetPointer(at, true);
        Step();
    }
    void MoveTo(engine::Vector2 to) {
        pointer_ = to;
        E().input().MovePointer(to);
        Step();
    }
    void Release() {
        E().input().SetPointer(pointer_, false);
        Step();
    }
    void Tap(engine::Vector2 at) {
        Press(at);
        Release();
    }
    void Drag(engine::Vector2 from, engine::Vector2 to, int frames = 8) {
        Press(from);
        for (int i = 1; i <= frames; ++i) MoveTo(engine::Vector2::Lerp(from, to, static_cast<float>(i) / frames));
        Release();
    }
    // The pixel where the cut-line input sees world point (x, y) of the
    // stone plane (found by searching, so it does not restate the input's
    // own mapping).
    engine::Vector2 PixelOf(engine::Vector2 world) {
        engine::Camera* cam = engine::Camera::main(E());
        const engine::Vector3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }
    // Loads the screen, lets the client arrive and takes the order.
    void LoadToCut() {
        Load();
        StepSeconds(2.0f);
        Tap({360, 640});
        Step(2);
    }

    std::string language = "English";

private:
    std::unique_ptr<engine::Engine> e_;
    std::filesystem::path previousFolder_;
    engine::Vector2 pointer_;
};

}  // namespace release_game_test
