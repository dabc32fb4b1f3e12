// The desktop loop: bounded runs, quitting from the game, screenshots of the
// last frame, post-render notifications, and the headless screenshot path.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/window.h"

namespace {

namespace fs = std::filesystem;

// Quits the application in its object's n-th Update.
class QuitAfter : public engine::ComponentOf<QuitAfter> {
public:
    int frames = 3;
    void Update() override {
        if (--frames == 0) engine().Quit();
    }
};

// On the first build of its screen, changes a content file in its first
// Update; on the next build (the reload) quits. Gives up after a few seconds
// of wall-clock time so a broken watch cannot hang the suite.
class ContentEditor : public engine::ComponentOf<ContentEditor> {
public:
    fs::path file;
    int build = 0;
    std::chrono::steady_clock::time_point giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    void Update() override {
        if (build == 1 && !edited) std::ofstream(file) << "{\"objects\": []}";
        edited = true;
        if (build >= 2 || std::chrono::steady_clock::now() > giveUpAt) engine().Quit();
    }

private:
    bool edited = false;
};

class WindowedRun : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        shot = fs::temp_directory_path() / ("windowed_run_" + std::to_string(::getpid()) + ".png");
        fs::remove(shot);
        auto& cam = e.CreateObject("Camera");
        cam.tag = engine::Camera::MainCameraTag;
        camera = &cam.AddComponent<engine::Camera>();
        camera->clearColor = {0.2f, 0.6f, 0.3f, 1};
        camera->onPostRender.Subscribe([this] { ++postRenders; });
        window.offscreen = true;
        window.width = 96;
        window.height = 160;
        run.fixedFrameTime = 1.0 / 60.0;
    }
    void TearDown() override { fs::remove(shot); }

    engine::Engine e;
    engine::Camera* camera = nullptr;
    engine::WindowOptions window;
    engine::WindowedRunOptions run;
    fs::path shot;
    int postRenders = 0;
};

TEST_F(WindowedRun, StopsAtTheFrameBoundAndWritesItsLastFrame) {
    run.frames = 5;
    run.screenshotFile = shot.string();
    EXPECT_EQ(engine::RunWindowed(e, window, run), 0);
    EXPECT_EQ(e.frameCount(), 5);
    EXPECT_EQ(postRenders, 5);
    EXPECT_EQ(e.screen().width, 96);
    EXPECT_EQ(e.screen().height, 160);
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_GT(fs::file_size(shot), 50u);
}

TEST_F(WindowedRun, EndsWhenTheGameQuitsAndStillWritesTheScreenshot) {
    e.CreateObject("Quitter").AddComponent<QuitAfter>();
    run.frames = 100;
    run.screenshotFile = shot.string();
    EXPECT_EQ(engine::RunWindowed(e, window, run), 0);
    EXPECT_TRUE(e.quitRequested());
    EXPECT_LT(e.frameCount(), 100);
    EXPECT_TRUE(fs::exists(shot));
}

TEST_F(WindowedRun, LogsAFrameTimeSummaryAtTheEnd) {
    for (bool graph : {false, true}) {
        SCOPED_TRACE(graph ? "with the graph" : "without the graph");
        engine::Logger::ClearRecords();
        run.frames = 4;
        run.showFrameTimes = graph;
        EXPECT_EQ(engine::RunWindowed(e, window, run), 0);
        EXPECT_TRUE(engine::Logger::Contains(engine::LogLevel::Info, "frame times over 4 frames: median "));
    }
}

TEST_F(WindowedRun, AScreenshotThatCannotBeWrittenFailsTheRun) {
    run.frames = 1;
    run.screenshotFile = (fs::temp_directory_path() / "no_such_folder_here" / "x.png").string();
    EXPECT_EQ(engine::RunWindowed(e, window, run), 1);
}

TEST_F(WindowedRun, HeadlessScreenshotDrawsTheCurrentState) {
    e.screen().width = 64;
    e.screen().height = 48;
    e.Step(1.0f / 60.0f);
    ASSERT_TRUE(engine::SaveOffscreenScreenshot(e, shot.string()));
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_EQ(postRenders, 1);
    EXPECT_EQ(e.screen().width, 64);
}

TEST_F(WindowedRun, ReloadsTheScreenWhenAWatchedContentFileChanges) {
    const fs::path folder = fs::temp_directory_path() / ("watched_content_" + std::to_string(::getpid()));
    fs::create_directories(folder / "screens");
    const fs::path file = folder / "screens" / "watched.json";
    std::ofstream(file) << "{}";
    int builds = 0;
    e.RegisterScreen("Watched", [&](engine::Engine& engine) {
        auto& editor = engine.CreateObject("Editor").AddComponent<ContentEditor>();
        editor.file = file;
        editor.build = ++builds;
    });
    e.LoadScreen("Watched");
    // Paced by the clock and without a frame bound: only the reload (or the
    // editor giving up) ends the run. An unpaced loop on an idle machine could
    // reach any frame bound before the first check of the folder.
    run.fixedFrameTime.reset();
    run.watchContentFolder = folder.string();
    EXPECT_EQ(engine::RunWindowed(e, window, run), 0);
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(engine::Logger::Contains(engine::LogLevel::Info, "content changed: screens/watched.json, reloading Watched"));
    fs::remove_all(folder);
}

}  // namespace
