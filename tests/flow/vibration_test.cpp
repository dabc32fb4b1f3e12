/*
 * Checks that vibration requests reach the Java plugin only when allowed. The recorder stands in
 * for the platform and keeps the plugin calls, which the tests count or search by text after
 * calling either of the two shortcuts. The switches, the recorded calls and the settings are
 * shared state, so the tests clear or reset them between checks.
 */
#include "flow/vibration.h"

#include <gtest/gtest.h>

#include "flow/game_utils.h"
#include "platform/settings.h"
#include "player/storage.h"
#include "player/user_data.h"
#include "tests/flow/flow_screen_fixture.h"

namespace flow_screens_test {
namespace {

class VibrationTest : public FlowScreenTest {
protected:
    // One test changes the Java package setting; restoring the defaults here keeps that from
    // reaching later tests.
    void TearDown() override {
        engine::Settings::ResetToDefaults();
        FlowScreenTest::TearDown();
    }
    // Calls of the plugin's "vibrate" recorded so far.
    int Vibrations() const {
        int n = 0;
        // The match stops at the opening bracket, so calls count whatever their duration.
        for (const std::string& line : recorder->Summaries(true))
            if (line.find("UniVibration.vibrate(") != std::string::npos) ++n;
        return n;
    }
};

TEST_F(VibrationTest, EachShortcutFollowsItsOwnSwitch) {
    struct Case {
        const char* name;
        bool gameSwitch;  // the game's vibration button ("VibroEnabled")
        bool appFlag;     // the application flag "vibro_enabled"
        int viaGameUtils;
        int viaController;
    };
    // The middle rows turn off one switch at a time: with the game switch off, GameUtils sends
    // nothing while VibroController still sends one call, and the other way round for the
    // application flag.
    const Case cases[] = {
        {"both on", true, true, 1, 1},
        {"game switch off", false, true, 0, 1},
        {"application flag off", true, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserData::Instance().SetVibration(c.gameSwitch);
        Storage::SetVibroEnabled(c.appFlag);
        recorder->Clear();
        GameUtils::Vibrate();
        EXPECT_EQ(Vibrations(), c.viaGameUtils) << Describe(recorder->Summaries());
        // Cleared again so the second count leaves out the call GameUtils may just have made.
        recorder->Clear();
        VibroController::Vibrate(30);
        EXPECT_EQ(Vibrations(), c.viaController) << Describe(recorder->Summaries());
    }
}

TEST_F(VibrationTest, ThePluginGetsTheDurationInMilliseconds) {
    // Called without a duration, the shortcut must send 100 to the plugin.
    GameUtils::Vibrate();
    const auto lines = recorder->Summaries(true);
    ASSERT_EQ(Vibrations(), 1) << Describe(lines);
    bool found = false;
    for (const std::string& line : lines)
        if (line.find(std::string(VibrationSettings::DefaultJavaPackage) + ".UniVibration.vibrate(100)") !=
            std::string::npos)
            found = true;
    EXPECT_TRUE(found) << Describe(lines);
}

TEST_F(VibrationTest, AMissingPluginIsLoggedOnceAndAnEmptyPackageTurnsVibrationOff) {
    // The class is marked missing before the first call; the second call must neither log again
    // nor vibrate.
    recorder->MissingJavaClass(VibrationSettings::PluginClassName());
    GameUtils::Vibrate();
    GameUtils::Vibrate();
    EXPECT_EQ(Logged(engine::LogLevel::Error, "Vibration plugin"), 1);
    EXPECT_EQ(Vibrations(), 0);

    harness->NewProcess();
    // The setting is written before this process makes its first vibration call.
    engine::Settings::Set(VibrationSettings::JavaPackage, "");
    GameUtils::Vibrate();
    EXPECT_EQ(Vibrations(), 0);
    // Java handles opened along the way must have been released.
    EXPECT_EQ(recorder->openJavaHandles(), 0);
}

}  // namespace
}  // namespace flow_screens_test
