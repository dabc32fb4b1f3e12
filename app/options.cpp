/*
 * Turns the argument list into an Options value in one left-to-right pass, or stops at the first
 * bad argument with an Error. Options that need a value pull the next argument through a lambda
 * that also advances the loop, and numbers go through the two strict parsers above the help text.
 * The rule that spans several options is tested after the loop, so the order of arguments doesn't
 * matter to it. When an option with a value is repeated, the last one wins.
 */
#include "app/options.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <sstream>

namespace app {
namespace {

// Succeeds only when the whole text is one number that fits T. from_chars stops at the first
// character it can't use, so "12x" yields 12 but leaves ptr short of last. Empty text, leading
// spaces and a leading "+" fail too.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last;
}

// A finite number in [low, high]. from_chars reads "nan" and "inf" as doubles,
// and a run bound of NaN is never reached, so both are refused here.
bool ParseSeconds(const std::string& text, double low, double high, double& out) {
    // Parsed into a local, so out keeps its old value when the text is refused.
    double v = 0;
    if (!ParseNumber(text, v) || !std::isfinite(v) || v < low || v > high) return false;
    out = v;
    return true;
}

// The upper bounds keep every count of the run (frames = seconds / frame time)
// inside an int.
constexpr double kMaxSeconds = 100000.0;
// The smallest step sets the largest frame count: 100000 s / 0.0001 s = 1,000,000,000, below the
// 2,147,483,647 of a 32-bit int.
constexpr double kMinFrameTime = 0.0001;
constexpr int kMaxAutoplayOrders = 100000;

}  // namespace

// A raw string prints its spaces and line breaks exactly as typed here. Defaults such as 720x1280
// and 1/60 are written out by hand, so a change to them in Options has to be made here as well.
std::string HelpText() {
    return R"(Usage: jewelry [options]

Plays the game in a window. With --headless it runs without a window at a fixed
frame time, for scripts, tests and benchmarks.

Options:
  --headless            run without a window at a fixed frame time
  --data-dir DIR        keep every file of the game's state in DIR
                        (default: the platform's user data folder)
  --settings FILE       settings file (default: settings.json in the data folder)
  --script FILE         play a pointer script (see README: "Pointer scripts")
  --frames N            stop after N frames
  --seconds S           stop after S simulated seconds
  --seed N              seed the random source
  --screen NAME         start on the screen NAME instead of the first screen
  --screenshot FILE     write the last frame of the run to FILE (PNG)
  --autoplay N          play N whole orders by bot (headless or windowed)
  --size WxH            window or frame size in pixels (default 720x1280)
  --frame-time S        seconds per frame in headless mode (default 1/60)
  --from-notification ID
                        start as if opened from the reminder ID (an id listed by
                        --notifications): its custom data is reported as the
                        opening reminder's
  --notifications       list the scheduled reminders (id, channel, local fire
                        time, title) and exit
  --watch-content       reload the current screen when a file under content/data
                        changes (windowed runs)
  --fps                 draw a graph of the frame times over the game (windowed
                        runs; the log gets a frame-time summary at exit either way)
  --sound-cues FILE     write each sound the game plays, with the sample frame of
                        the output it starts at, to FILE (windowed runs)
  --xtest               with --autoplay in a window on X11: the bot's pointer is
                        sent to the X server as mouse events (XTest) aimed at
                        the game's window, and comes back through SDL's events
  --help                show this text
)";
}

engine::Result<Options> ParseOptions(const std::vector<std::string>& args) {
    Options o;
    auto fail = [](const std::string& message) { return engine::Error{message}; };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option, whatever it looks like. Moving i here keeps the
        // loop from reading that value as an option of its own; when no argument is left, it
        // returns false and i stays put.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Only sets a flag. Parsing goes on, so a bad argument later in the list still returns
            // its error.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--from-notification") {
            int id = 0;
            // The tests run left to right, so ParseNumber sees v only after value has filled it.
            if (!value(v) || !ParseNumber(v, id) || id < 1)
                return fail("--from-notification needs a reminder id from 1 to " + std::to_string(INT_MAX));
            o.openedFromNotification = id;
        } else if (a == "--notifications") {
            o.listNotifications = true;
        } else if (a == "--watch-content") {
            o.watchContent = true;
        } else if (a == "--fps") {
            o.showFrameTimes = true;
        } else if (a == "--xtest") {
            o.xtest = true;
        } else if (a == "--data-dir") {
            // An empty dataDir stands for the default folder in Options, so an empty argument is
            // refused rather than taken for that default.
            if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder (not an empty name)");
        } else if (a == "--settings") {
            if (!value(o.settingsFile) || o.settingsFile.empty()) return fail("--settings needs a file (not an empty name)");
        } else if (a == "--sound-cues") {
            if (!value(o.soundCuesFile) || o.soundCuesFile.empty())
                return fail("--sound-cues needs a file (not an empty name)");
        } else if (a == "--script") {
            if (!value(o.scriptFile) || o.scriptFile.empty()) return fail("--script needs a file (not an empty name)");
        } else if (a == "--screen") {
            if (!value(o.screen)) return fail("--screen needs a name");
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return fail("--screenshot needs a file");
        } else if (a == "--frames") {
            int n = 0;
            // frames is optional, so 0 is a real bound and differs from no bound at all.
            if (!value(v) || !ParseNumber(v, n) || n < 0)
                return fail("--frames needs a whole number from 0 to " + std::to_string(INT_MAX));
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v) || !ParseSeconds(v, 0, kMaxSeconds, s))
                return fail("--seconds needs a finite number from 0 to 100000");
            o.seconds = s;
        } else if (a == "--seed") {
            std::uint32_t s = 0;
            // The type does the range check: from_chars reports 4294967296 as out of range for
            // uint32_t and takes no minus sign for an unsigned type.
            if (!value(v) || !ParseNumber(v, s)) return fail("--seed needs a whole number from 0 to 4294967295");
            o.seed = s;
        } else if (a == "--autoplay") {
            int n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 1 || n > kMaxAutoplayOrders)
                return fail("--autoplay needs a whole number from 1 to 100000");
            o.autoplayOrders = n;
        } else if (a == "--frame-time") {
            double s = 0;
            if (!value(v) || !ParseSeconds(v, kMinFrameTime, 1, s))
                return fail("--frame-time needs a finite number of seconds from 0.0001 to 1");
            o.frameTime = s;
        } else if (a == "--size") {
            // Splits at the first 'x', so "720x1280" gives 720 and 1280. A missing value also
            // becomes npos and shares the error below. npos has to be tested before the substr
            // calls, since npos + 1 wraps to 0. With "100x200x3" the height text is "200x3", which
            // ParseNumber refuses.
            auto x = value(v) ? v.find('x') : std::string::npos;
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
                w < 64 || h < 64 || w > 8192 || h > 8192)
                return fail("--size needs WxH with each side from 64 to 8192, for example 720x1280");
            o.width = w;
            o.height = h;
        } else {
            return fail("unknown option " + a + " (see --help)");
        }
    }
    // Tested after the loop because --headless or --autoplay may follow --xtest. An autoplayOrders
    // of 0 means --autoplay was not given, as the parser refuses 0 as its value.
    if (o.xtest && (o.headless || o.autoplayOrders == 0)) return fail("--xtest needs --autoplay N in a window");
    return o;
}

}  // namespace app
