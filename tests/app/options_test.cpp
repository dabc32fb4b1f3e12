#include "app/options.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(Options, ParsesEveryOption) {
    auto r = ParseOptions({"--headless", "--data-dir", "/tmp/d", "--settings", "s.json", "--script", "a.txt",
                           "--frames", "120", "--seconds", "2.5", "--seed", "7", "--screen", "Showcase",
                           "--screenshot", "o.png", "--autoplay", "3", "--size", "360x640", "--frame-time",
                           "0.02", "--from-notification", "12", "--notifications", "--watch-content", "--fps",
                           "--sound-cues", "cues.txt"});
    ASSERT_TRUE(r) << r.error().message;
    const Options& o = *r;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.settingsFile, "s.json");
    EXPECT_EQ(o.scriptFile, "a.txt");
    EXPECT_EQ(o.frames, 120);
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.screen, "Showcase");
    EXPECT_EQ(o.screenshotFile, "o.png");
    EXPECT_EQ(o.autoplayOrders, 3);
    EXPECT_EQ(o.width, 360);
    EXPECT_EQ(o.height, 640);
    EXPECT_DOUBLE_EQ(o.frameTime, 0.02);
    EXPECT_EQ(o.openedFromNotification, 12);
    EXPECT_TRUE(o.listNotifications);
    EXPECT_TRUE(o.watchContent);
    EXPECT_TRUE(o.showFrameTimes);
    EXPECT_EQ(o.soundCuesFile, "cues.txt");
}

TEST(Options, RejectsBadValues) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},          {"--frames", "-1"},     {"--frames", "12x"}, {"--seconds", "abc"},
        {"--seed", "-3"},      {"--autoplay", "0"},    {"--size", "720"},   {"--size", "10x10"},
        {"--frame-time", "0"}, {"--what"},             {"--data-dir"},
        {"--from-notification"}, {"--from-notification", "0"}, {"--from-notification", "x7"},
    };
    for (const auto& args : bad) {
        auto r = ParseOptions(args);
        ASSERT_FALSE(r) << args[0];
        EXPECT_NE(r.error().message, "") << args[0] << (args.size() > 1 ? " " + args[1] : "");
    }
}

// Numbers that parse but must not be taken: NaN and infinity never end a
// run bound, and values past the bounds overflow the run's counts.
TEST(Options, RejectsNonFiniteAndOutOfRangeNumbers) {
    const std::vector<std::vector<std::string>> bad = {
        {"--seconds", "nan"},         {"--seconds", "NaN"},          {"--seconds", "inf"},
        {"--seconds", "-inf"},        {"--seconds", "infinity"},     {"--seconds", "-0.5"},
        {"--seconds", "1e300"},       {"--seconds", "100001"},       {"--frame-time", "nan"},
        {"--frame-time", "inf"},      {"--frame-time", "1e-300"},    {"--frame-time", "1.5"},
        {"--frame-time", "-0.01"},    {"--frames", "2147483648"},    {"--frames", "1e3"},
        {"--seed", "4294967296"},     {"--seed", "1.5"},             {"--seed", "nan"},
        {"--size", "8193x720"},       {"--size", "720x99999999999"}, {"--size", "nanxnan"},
        {"--autoplay", "100001"},     {"--autoplay", "2147483648"},  {"--autoplay", "-1"},
        {"--from-notification", "2147483648"}, {"--from-notification", "-1"},
        {"--data-dir", ""},           {"--settings", ""},            {"--script", ""},
        {"--sound-cues", ""},
    };
    for (const auto& args : bad) {
        auto r = ParseOptions(args);
        ASSERT_FALSE(r) << args[0] << " " << args[1];
        EXPECT_NE(r.error().message.find(args[0]), std::string::npos) << r.error().message;
    }
}

// --xtest drives the bot's pointer in a window: it needs both.
TEST(Options, XTestNeedsAutoplayInAWindow) {
    struct Case {
        std::vector<std::string> args;
        bool valid;
    };
    for (const Case& c : {Case{{"--xtest", "--autoplay", "2"}, true}, Case{{"--autoplay", "2", "--xtest"}, true},
                          Case{{"--xtest"}, false}, Case{{"--headless", "--autoplay", "2", "--xtest"}, false}}) {
        auto r = ParseOptions(c.args);
        ASSERT_EQ(static_cast<bool>(r), c.valid) << c.args[0] << " " << c.args.back();
        if (r) EXPECT_TRUE(r->xtest);
        else EXPECT_NE(r.error().message.find("--xtest"), std::string::npos) << r.error().message;
    }
}

TEST(Options, AcceptsNumbersAtTheirBounds) {
    const std::vector<std::vector<std::string>> good = {
        {"--seconds", "0"},      {"--seconds", "100000"}, {"--frame-time", "0.0001"},
        {"--frame-time", "1"},   {"--frames", "0"},       {"--frames", "2147483647"},
        {"--seed", "0"},         {"--seed", "4294967295"}, {"--size", "64x8192"},
        {"--autoplay", "100000"}, {"--from-notification", "2147483647"},
    };
    for (const auto& args : good) EXPECT_TRUE(ParseOptions(args)) << args[0] << " " << args[1];
}

TEST(Options, HelpListsEveryOption) {
    std::string help = HelpText();
    for (const char* o : {"--headless", "--data-dir", "--settings", "--script", "--frames", "--seconds", "--seed",
                          "--screen", "--screenshot", "--autoplay", "--size", "--frame-time", "--watch-content", "--fps",
                          "--xtest", "--sound-cues", "--help",
                          "--from-notification", "--notifications"})
        EXPECT_NE(help.find(o), std::string::npos) << o;
}

}  // namespace
}  // namespace app
