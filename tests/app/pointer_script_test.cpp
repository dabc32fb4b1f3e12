#include "app/pointer_script.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace app
