// Command-line options of the `jewelry` binary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    std::string dataDir;        // empty: the platform's user data folder
    std::string settingsFile;   // empty: settings.json in the data folder
    std::string scriptFile;     // pointer script, see pointer_script.h
    std::optional<int> frames;  // run bound in frames
    std::optional<double> seconds;  // run bound in simulated seconds
    std::optional<std::uint32_t> seed;
    std::string screen;          // start screen instead of the default one
    std::string screenshotFile;  // PNG of the last frame
    int autoplayOrders = 0;      // play this many orders by bot
    int width = 720;
    int height = 1280;
    double frameTime = 1.0 / 60.0;  // seconds per frame in headless mode
    std::optional<int> openedFromNotification;  // the reminder id the game was opened from
    bool listNotifications = false;             // print the scheduled reminders and exit
    bool watchContent = false;  // windowed: reload the screen when a content data file changes
    bool showFrameTimes = false;  // windowed: a frame-time graph over the game
    std::string soundCuesFile;  // windowed: each sound call with the frame it starts at (sdl_audio.h)
    bool xtest = false;  // windowed autoplay: the bot's pointer goes through the X server
};

// The options, or why the command line is not valid.
engine::Result<Options> ParseOptions(const std::vector<std::string>& args);
std::string HelpText();

}  // namespace app
