// Parameter values, the null SDKs and the Java float text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/platform.h"
#include "platform/analytics_sdk.h"
#include "platform/java_bridge.h"

namespace {

using engine::AnalyticsParams;
using engine::AnalyticsValue;

TEST(AnalyticsValue, TextForms) {
    EXPECT_EQ(AnalyticsValue(42).ToText(), "42");
    EXPECT_EQ(AnalyticsValue(-3).ToText(), "-3");
    EXPECT_EQ(AnalyticsValue("1").ToText(), "1");
    EXPECT_EQ(AnalyticsValue(AnalyticsParams{}).ToText(), "{}");
    const AnalyticsValue nested(
        AnalyticsParams{{"rewarded", AnalyticsParams{{"Ads \"x\"", AnalyticsParams{{"ads_shown", 3}}}}}, {"a", "b"}});
    EXPECT_EQ(nested.ToText(), R"({"a":"b","rewarded":{"Ads \"x\"":{"ads_shown":3}}})");
}

TEST(AnalyticsSdks, NullObjectsAcceptEveryCall) {
    engine::Platform::Current().analytics = {};
    EXPECT_NO_THROW({
        engine::AnalyticsSdks::AppMetrica().ReportEvent("e", AnalyticsParams{{"k", 1}});
        engine::AnalyticsSdks::AppsFlyer().InitSdk("key", "cb");
        engine::AnalyticsSdks::Facebook().LogAppEvent("e", 1.0f, std::nullopt);
        auto cls = engine::JavaBridge().FindClass("any.Class");
        cls->CallStatic("m", {1, 2.0f, std::string("s")});
        EXPECT_TRUE(cls->CallStaticObject("valueOf", {1}).IsNull());
    });
}

TEST(JavaFloatText, MatchesJavaFloatToString) {
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0.0"},         {-0.0f, "-0.0"},        {0.5f, "0.5"},        {1.0f, "1.0"},
        {0.1f, "0.1"},         {-2.25f, "-2.25"},      {100.0f, "100.0"},    {0.001f, "0.001"},
        {9999999.0f, "9999999.0"}, {1.0e7f, "1.0E7"},  {1.5e-4f, "1.5E-4"},  {3.4028235e38f, "3.4028235E38"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(engine::JavaFloatText(value), text) << value;
    EXPECT_EQ(engine::JavaFloatText(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(engine::JavaFloatText(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(engine::JavaFloatText(-std::numeric_limits<float>::infinity()), "-Infinity");
}

}  // namespace
