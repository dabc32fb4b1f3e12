/*
 * Runs a table of patterns through FormatLocalized, which puts arguments into numbered
 * placeholders. Each row becomes a test of its own through the parameterized Format fixture.
 */
#include "ui/localization_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using BaseModule::FormatLocalized;
using BaseModule::LocalizedArgs;

struct FormatCase {
    const char* pattern;
    LocalizedArgs args;
    // std::nullopt means the pattern cannot be filled, which differs from an empty result.
    std::optional<std::string> expected;
};

class Format : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Format, FillsPositionalPlaceholders) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatLocalized(c.pattern, c.args), c.expected) << c.pattern;
}

// Doubled braces stand for one literal brace, an index may repeat, and spare arguments are
// ignored. "{1}" with one argument fails because indexes start at 0. Names, negative indexes and
// format details such as ":N2" are refused.
INSTANTIATE_TEST_SUITE_P(
    Patterns, Format,
    ::testing::Values(FormatCase{"Order", {}, "Order"}, FormatCase{"Order {0}", {7}, "Order 7"},
                      FormatCase{"{1} {0} {1}", {"a", "b"}, "b a b"}, FormatCase{"{0}", {0.5f}, "0.5"},
                      FormatCase{"{0}{0}", {-3}, "-3-3"}, FormatCase{"{{0}} {0}", {1}, "{0} 1"},
                      FormatCase{"Уровень {0}", {2}, "Уровень 2"}, FormatCase{"unused", {1, 2}, "unused"},
                      // Cannot be filled.
                      FormatCase{"{1}", {"only"}, std::nullopt}, FormatCase{"{0", {1}, std::nullopt},
                      FormatCase{"0}", {1}, std::nullopt}, FormatCase{"{}", {1}, std::nullopt},
                      FormatCase{"{x}", {1}, std::nullopt}, FormatCase{"{0:N2}", {1}, std::nullopt},
                      FormatCase{"{-1}", {1}, std::nullopt}));

}  // namespace
