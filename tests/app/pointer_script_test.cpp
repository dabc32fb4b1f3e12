#include "app/pointer_script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace app {
namespace {

using Kind = PointerCommand::Kind;

TEST(PointerScript, ParsesCommandsCommentsAndWaits) {
    auto parsed = ParsePointerScript(
        "# a drag\n"
        "press 10 20\n"
        "\n"
        "  move 30.5 40   # half way\n"
        "wait 3\n"
        "wait 0.25s\n"
        "release\n"
        "key escape\n");
    ASSERT_TRUE(parsed) << parsed.error().message;
    const PointerScript& s = *parsed;
    ASSERT_EQ(s.commands.size(), 6u);
    EXPECT_EQ(s.commands[0].kind, Kind::Press);
    EXPECT_FLOAT_EQ(s.commands[0].x, 10);
    EXPECT_FLOAT_EQ(s.commands[0].y, 20);
    EXPECT_EQ(s.commands[1].kind, Kind::Move);
    EXPECT_FLOAT_EQ(s.commands[1].x, 30.5f);
    EXPECT_EQ(s.commands[2].kind, Kind::WaitFrames);
    EXPECT_DOUBLE_EQ(s.commands[2].amount, 3);
    EXPECT_EQ(s.commands[3].kind, Kind::WaitSeconds);
    EXPECT_DOUBLE_EQ(s.commands[3].amount, 0.25);
    EXPECT_EQ(s.commands[4].kind, Kind::Release);
    EXPECT_EQ(s.commands[5].kind, Kind::BackKey);
}

TEST(PointerScript, ReportsTheFirstBadLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"press 1\n", "line 1"},
        {"release\njump 3\n", "line 2"},
        {"wait\n", "line 1"},
        {"wait 1.5\n", "line 1"},
        {"wait -2\n", "line 1"},
        {"move 1 2 3\n", "line 1"},
        {"key enter\n", "line 1"},
    };
    for (const auto& [text, where] : cases) {
        auto s = ParsePointerScript(text);
        ASSERT_FALSE(s) << text;
        EXPECT_EQ(s.error().message.rfind(where, 0), 0u) << text << " -> " << s.error().message;
    }
}

// Waits past the longest run are refused before any cast, with a message
// naming the value; bytes of a binary file reach the message as escapes only.
TEST(PointerScript, NamesBadValuesInPrintableText) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"wait 1e300\n", "line 1: wait 1e300 is too long (at most 1000000000 frames)"},
        {"wait 1000000001\n", "line 1: wait 1000000001 is too long (at most 1000000000 frames)"},
        {"wait 1e300s\n", "line 1: wait 1e300s is too long (at most 100000 seconds)"},
        {"release\nwait 100001s\n", "line 2: wait 100001s is too long (at most 100000 seconds)"},
        {std::string("\x1b[2J\x7f\x01gem\n"), "line 1: unknown command \"\\x1b[2J\\x7f\\x01gem\""},
        {std::string("release \x1b]0;x\x07\n"), "line 1: unexpected \"\\x1b]0;x\\x07\""},
        {std::string(200, 'z') + "\n", "line 1: unknown command \"" + std::string(40, 'z') + "...\""},
    };
    for (const auto& [text, message] : cases) {
        auto s = ParsePointerScript(text);
        ASSERT_FALSE(s) << text;
        EXPECT_EQ(s.error().message, message);
    }
    EXPECT_TRUE(ParsePointerScript("wait 1000000000\nwait 100000s\n")) << "the limits themselves are allowed";

    std::string binary;
    for (int b = 0; b < 256; ++b) binary += static_cast<char>(b);
    auto s = ParsePointerScript(std::string("\xff\xfe") + binary);
    ASSERT_FALSE(s);
    for (unsigned char c : s.error().message) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << int(c);
}

TEST(PointerScript, ReadsOnlyRegularFiles) {
    const auto dir = std::filesystem::temp_directory_path() / ("pointer-script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "folder");
    std::ofstream(dir / "ok.txt") << "press 1 2\nrelease\n";
    std::ofstream(dir / "bad.txt") << "press 1 2\nfly\n";
    const std::vector<std::pair<std::string, std::string>> failures = {
        {(dir / "folder").string(), "script " + (dir / "folder").string() + " is not a regular file"},
        {(dir / "missing.txt").string(), "cannot read script " + (dir / "missing.txt").string()},
        {(dir / "bad.txt").string(), (dir / "bad.txt").string() + ": line 2: unknown command \"fly\""},
    };
    for (const auto& [path, message] : failures) {
        auto s = ReadPointerScriptFile(path);
        ASSERT_FALSE(s) << path;
        EXPECT_EQ(s.error().message, message);
    }
    auto ok = ReadPointerScriptFile((dir / "ok.txt").string());
    ASSERT_TRUE(ok) << ok.error().message;
    EXPECT_EQ(ok->commands.size(), 2u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace app
