// Reading the sandbox's settings: every key, good and bad values.
#include <gtest/gtest.h>

#include "platform/ads_sandbox/sandbox_ad_network.h"
#include "platform/log.h"

namespace {

namespace sandbox = engine::ads_sandbox;
using engine::LogLevel;
using engine::Logger;

// Text settings are turned into sandbox ad options, and these tests pin down the declared
// defaults, the accepted forms and the fallback for bad values. The defaults exist twice, as text
// in the declared settings and as values in a default SandboxAdOptions, and the tests hold both to
// the same numbers. Errors are observed through the logger's shared records, so a test that counts
// them clears the records before it reads any options.
TEST(SandboxSettings, DeclaredWithTheirDefaults) {
    sandbox::DeclareSandboxAdSettings();
    // Defaults are compared as text, so "5" and "5.0" would count as different here.
    const std::pair<const char*, const char*> expected[] = {
        {"ad_sandbox_fill", "true"},        {"ad_sandbox_load_seconds", "1.5"}, {"ad_sandbox_outcome", "player"},
        {"ad_sandbox_ad_seconds", "5"},     {"ad_sandbox_revenue", "0.012"},
    };
    for (const auto& [key, value] : expected) {
        const engine::SettingDef* found = nullptr;
        for (const auto& def : engine::Settings::Known())
            if (def.key == key) found = &def;
        // Stops before the pointer is used when no declared setting has this key.
        ASSERT_NE(found, nullptr) << key;
        EXPECT_EQ(found->defaultValue, value) << key;
        EXPECT_FALSE(found->secret) << key;
    }
}

TEST(SandboxSettings, NoValuesGiveTheDefaults) {
    Logger::ClearRecords();
    const sandbox::SandboxAdOptions o = sandbox::SandboxAdOptionsFrom({});
    EXPECT_TRUE(o.fill);
    EXPECT_DOUBLE_EQ(o.loadSeconds, 1.5);
    EXPECT_EQ(o.outcome, sandbox::SandboxOutcome::Player);
    EXPECT_DOUBLE_EQ(o.adSeconds, 5);
    EXPECT_DOUBLE_EQ(o.revenue, 0.012);
    // A key that is absent is not an error; only a value that cannot be used is logged.
    EXPECT_EQ(Logger::Count(LogLevel::Error, ""), 0);
}

TEST(SandboxSettings, GoodValuesAreRead) {
    Logger::ClearRecords();
    // Each value differs from its default, so a key that was ignored would show. Zero seconds is
    // the lowest load time tried and is accepted, and 1e-3 shows that exponent form is read as
    // 0.001.
    const sandbox::SandboxAdOptions o = sandbox::SandboxAdOptionsFrom({{"ad_sandbox_fill", "false"},
                                                                       {"ad_sandbox_load_seconds", "0"},
                                                                       {"ad_sandbox_outcome", "close_early"},
                                                                       {"ad_sandbox_ad_seconds", "2.5"},
                                                                       {"ad_sandbox_revenue", "1e-3"}});
    EXPECT_FALSE(o.fill);
    EXPECT_DOUBLE_EQ(o.loadSeconds, 0);
    EXPECT_EQ(o.outcome, sandbox::SandboxOutcome::CloseEarly);
    EXPECT_DOUBLE_EQ(o.adSeconds, 2.5);
    EXPECT_DOUBLE_EQ(o.revenue, 0.001);
    EXPECT_EQ(Logger::Count(LogLevel::Error, ""), 0);
    // The other outcome names, since close_early is covered above. Each is given alone, which also
    // shows that a partial set of settings is enough.
    for (auto [name, outcome] : {std::pair{"player", sandbox::SandboxOutcome::Player},
                                 {"watch", sandbox::SandboxOutcome::Watch},
                                 {"fail_to_play", sandbox::SandboxOutcome::FailToPlay}})
        EXPECT_EQ(sandbox::SandboxAdOptionsFrom({{"ad_sandbox_outcome", name}}).outcome, outcome) << name;
}

struct BadValue {
    const char* key;
    const char* value;
    const char* logged;  // the end of the error line: what is used instead
};

class SandboxBadSetting : public ::testing::TestWithParam<BadValue> {};

// Only one key is set in each case, so exactly one error is expected and it must name that key and
// the value used instead. All five options are then compared with the defaults, so a bad value may
// not disturb its neighbours.
TEST_P(SandboxBadSetting, IsALoggedErrorAndTheDefault) {
    const BadValue& c = GetParam();
    Logger::ClearRecords();
    const sandbox::SandboxAdOptions o = sandbox::SandboxAdOptionsFrom({{c.key, c.value}});
    EXPECT_EQ(Logger::Count(LogLevel::Error, ""), 1);
    EXPECT_TRUE(Logger::Contains(LogLevel::Error, std::string("\"") + c.key + "\""));
    EXPECT_TRUE(Logger::Contains(LogLevel::Error, c.logged));
    const sandbox::SandboxAdOptions d;
    EXPECT_EQ(o.fill, d.fill);
    EXPECT_EQ(o.loadSeconds, d.loadSeconds);
    EXPECT_EQ(o.outcome, d.outcome);
    EXPECT_EQ(o.adSeconds, d.adSeconds);
    EXPECT_EQ(o.revenue, d.revenue);
}

// Several of these are near misses. "1.5s" starts with a number but has text after it, "-1" is a
// number below the range, "nan" and "inf" are forms that C number parsing accepts, and "Watch"
// differs from the valid name only in its capital.
INSTANTIATE_TEST_SUITE_P(Values, SandboxBadSetting,
                         ::testing::Values(BadValue{"ad_sandbox_fill", "yes", "using true"},
                                           BadValue{"ad_sandbox_fill", "", "using true"},
                                           BadValue{"ad_sandbox_load_seconds", "-1", "using 1.5"},
                                           BadValue{"ad_sandbox_load_seconds", "1.5s", "using 1.5"},
                                           BadValue{"ad_sandbox_load_seconds", "", "using 1.5"},
                                           BadValue{"ad_sandbox_ad_seconds", "nan", "using 5"},
                                           BadValue{"ad_sandbox_ad_seconds", "inf", "using 5"},
                                           BadValue{"ad_sandbox_revenue", "lots", "using 0.012"},
                                           BadValue{"ad_sandbox_outcome", "Watch", "using player"},
                                           BadValue{"ad_sandbox_outcome", "", "using player"}));

}  // namespace
