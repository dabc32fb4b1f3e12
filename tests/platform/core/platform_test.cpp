// The platform object: one install replaces every service at once, and the
// service accessors read whichever platform is installed.
#include <gtest/gtest.h>

#include "platform/fakes/test_platform.h"
#include "platform/platform.h"

using namespace engine;

TEST(Platform, OneInstallReplacesEveryServiceAndGivesBackThePrevious) {
    Platform first = TestPlatform();
    first.prefs->SetInt("k", 1);
    first.clock.SetFixed(Clock::TimePoint(std::chrono::seconds(1000)));
    first.random.Seed(7);
    first.settings["some.key"] = "v";
    first.resourcesFolder = "first/folder";
    first.device.appVersion = "9.9";
    Platform::Install(std::move(first));

    // Taken before the second install, to show below that a kept reference does not go stale when
    // the platform changes.
    Random& shared = Random::Shared();
    EXPECT_EQ(Prefs().GetInt("k"), 1);
    EXPECT_EQ(Clock::NowUtc(), Clock::TimePoint(std::chrono::seconds(1000)));
    EXPECT_EQ(Settings::GetString("some.key"), "v");
    EXPECT_EQ(Resources::folder(), "first/folder");
    EXPECT_EQ(Device::appVersion(), "9.9");
    // The first draw after seeding with 7, kept to compare with the same platform once it is put
    // back.
    const int drawWithSeven = Random::Shared().Range(0, 1000000);

    Platform previous = Platform::Install(TestPlatform());
    EXPECT_FALSE(Prefs().HasKey("k"));
    EXPECT_FALSE(Clock::IsFixed());
    EXPECT_EQ(Settings::GetString("some.key"), "");
    EXPECT_EQ(Resources::folder(), Resources::DefaultFolder);
    EXPECT_EQ(Device::appVersion(), Device::DefaultAppVersion);
    EXPECT_EQ(&Random::Shared(), &shared) << "a reference to a service follows the installed platform";

    // The previous platform comes back whole.
    ASSERT_NE(previous.prefs, nullptr);
    EXPECT_EQ(previous.prefs->GetInt("k"), 1);
    EXPECT_EQ(previous.device.appVersion, "9.9");
    // The draw above moved this generator on, so it is seeded again to repeat the same first
    // number.
    previous.random.Seed(7);
    Platform::Install(std::move(previous));
    EXPECT_EQ(Random::Shared().Range(0, 1000000), drawWithSeven);
    // The installed platform is shared by the whole process, so a fresh one is left for whichever
    // test runs next.
    Platform::Install(TestPlatform());
}

TEST(Platform, MissingServicesFallBackToQuietDefaults) {
    // A default Platform has no services set, so each call below must cope by itself: the store
    // keeps values, and the others must not throw.
    Platform::Install(Platform());
    Prefs().SetString("a", "b");  // an in-memory store is made on first use
    EXPECT_EQ(Prefs().GetString("a"), "b");
    EXPECT_NO_THROW(AnalyticsSdks::AppMetrica().ReportEvent("e"));
    EXPECT_NO_THROW(JavaBridge().FindClass("com.example.Any")->CallStatic("m", {}));
    Platform::Install(TestPlatform());
}
