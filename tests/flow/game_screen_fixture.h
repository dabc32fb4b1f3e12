// A small "Release_Game" screen for the game controller's tests: a camera, a
// stone catalogue whose stones are boxes (a 2-unit shell around a smaller
// target shape), rings, every step group, label, slider, button and hint the
// controller switches, the money bar, the step progress bar, an analytics hub
// that reports to the AppMetrica recorder, and a localization table.
//
// Objects carry the names below, so tests press buttons by name and look
// objects up with Engine::Find.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flow/game_controller.h"
#include "platform/engine.h"
#include "platform/fakes/recording_analytics.h"
#include "tests/support/game_harness.h"

namespace flow_test {

inline constexpr const char* kGameScreen = "Release_Game";
inline constexpr float kShellSize = 2.0f;      // edge of the rough stone box
inline constexpr float kShapeSize = 0.8f;      // edge of the target shape box

struct FixtureStone {
    float referenceVolume = 1.0f;   // R: size measure that counts as fully cut
    float nextButtonVolume = 11.0f; // N: size measure at or below which the polish button shows
    float finalRotation = 30.0f;
    float contourY = 0.25f;
    float zPosition = -0.1f;
    std::string name = "Round";
};

struct GameScreenOptions {
    // Stone catalogue; the last entry is the elite contour.
    std::vector<FixtureStone> stones = std::vector<FixtureStone>(4);
    // Runs on the controller before it is created (settings of the screen).
    std::function<void(GameController&)> tune;
    // Adds to the screen after everything else is built, before the
    // controller is created (the order screen, cut-line input, polishing
    // machine and final screen of a whole order, say).
    std::function<void(engine::Engine&, GameController&)> extend;
    // Localized texts; the table the fixture installs by default.
    std::vector<std::pair<std::string, std::string>> texts = {
        {"order", "Order"}, {"cut", "Cut"},         {"polish", "Polish"},     {"melt", "Melt"},
        {"insert", "Insert"}, {"wow_text_0", "Wow"}, {"wow_text_1", "Great"}, {"wow_text_2", "Super"},
        {"wow_text_3", "Cool"}};
};

// Registers the fixture screen under "Release_Game".
void RegisterGameScreen(engine::Engine& engine, const GameScreenOptions& options);

// A box mesh centred on the origin with every face its own four vertices,
// outward normals, texture coordinates and an empty submesh 1 for cut faces.
std::shared_ptr<engine::Mesh> MakeBoxMesh(engine::Vector3 size);

// The game screen loaded in a headless harness, with recorded analytics.
class GameScreenTest : public ::testing::Test {
protected:
    // A new process on a new install, with recorded analytics. Table tests
    // call it again to start each row afresh.
    void SetUp() override;
    void TearDown() override;

    // Registers the screen with `options` and loads it (one frame).
    void LoadGame();
    // Loads the screen and presses into the world: the order screen's first
    // press is stood in for by InitSharpStep.
    void LoadToSharp();

    GameController& gc() const { return *GameController::Instance; }
    engine::Engine& E() { return harness->engine(); }
    engine::GameObject* Find(const std::string& name) { return E().Find(name); }
    // Whether the named object is active itself (its parents aside); false
    // when there is no such object.
    bool ActiveSelf(const std::string& name);
    // The text of a label found by name.
    std::string TextOf(const std::string& name);
    bool Click(const std::string& button);
    // Runs `fn` inside the next frame (after Update), as a press on a control
    // would: a screen load it asks for then happens at the end of that frame
    // instead of at once, under the caller's feet.
    void DuringFrame(const std::function<void()>& fn);
    bool ClickDuringFrame(const std::string& button);

    // One cut along the plane x = worldX (normal +x), as the cut-line input
    // would hand it over; the part beyond worldX falls away.
    void CutAtX(float worldX);

    // Analytics calls recorded so far, in the recorder's short form, and how
    // many of them contain `text`.
    std::vector<std::string> Reports() const { return recorder->Summaries(); }
    int ReportCount(const std::string& text) const;
    static std::string Flat(const std::string& group, const std::string& name);

    GameScreenOptions options;
    std::unique_ptr<engine::RecordingAnalytics> recorder;
    // The resource folder points at a temporary folder with the texts table
    // while a test runs.
    struct ScopedResources {
        ScopedResources();
        ~ScopedResources();
        std::filesystem::path previous, folder;
    };
    std::unique_ptr<ScopedResources> resources_;
    std::unique_ptr<test_support::GameHarness> harness;
};

}  // namespace flow_test
