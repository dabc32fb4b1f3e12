/*
 * Checks the player record: money, level, session, gem index, tutorial flags, vibration switch and
 * test group. These live in the preference store, and the tests change the store between calls to
 * show that getters read it afresh. Some getters also write, storing a missing default or a
 * repaired value, so reading can change the store and raise the money event. The completed-level
 * count, the rewarded-ad flag and the event handlers are process state and end with a reset.
 */
#include "player/user_data.h"

#include <set>
#include <string>
#include <vector>

#include "player_fixture.h"

namespace {

class UserDataTest : public FreshInstall {
  protected:
    // CatalogueIdCount is static, so a count replaced in one test would carry over into the next.
    // The base teardown must be called by hand, since this override hides it and the process reset
    // happens there.
    void TearDown() override {
        UserData::CatalogueIdCount = [] { return UserData::DefaultCatalogueIdCount; };
        FreshInstall::TearDown();
    }
    // Fetched on each call, so no test holds a reference across ProcessState::ResetAll.
    UserData& user() { return UserData::Instance(); }
};

TEST_F(UserDataTest, InstanceIsOneLazilyMadeRecord) {
    EXPECT_EQ(&UserData::Instance(), &UserData::Instance());
}

// Reading money, level and session stores their defaults, while gem index and progress level leave
// the store untouched. The handler is subscribed first because the very first money read already
// notifies.
TEST_F(UserDataTest, FreshInstallReadsDefaultsAndWritesTheLazyOnesBack) {
    std::vector<int> money;
    UserData::OnUserMoneyChanged->Subscribe([&](int v) { money.push_back(v); });

    EXPECT_EQ(user().GetMoney(), 0);
    EXPECT_EQ(user().GetLevel(), 1);
    EXPECT_EQ(user().GetGemIndex(), 0);
    EXPECT_EQ(user().GetCurrentSessionNum(), 1);
    EXPECT_TRUE(user().IsVibrationEnabled());
    EXPECT_TRUE(user().IsCutTutorialActive());
    EXPECT_TRUE(user().IsMeltTutorialActive());
    EXPECT_TRUE(user().IsMoldTutorialActive());
    EXPECT_EQ(user().ProgressLevel(), 1);
    EXPECT_EQ(user().OrdersWithoutRewarded(), 0);
    EXPECT_FALSE(user().UserWatchedRewardedAd());

    EXPECT_EQ(money, std::vector<int>{0});  // the first read stores 0 through SetMoney
    EXPECT_TRUE(prefs->HasKey("PlayerMoney"));
    EXPECT_EQ(prefs->GetInt("current_level"), 1);
    EXPECT_EQ(prefs->GetInt("current_session"), 1);
    EXPECT_FALSE(prefs->HasKey("cur_gem"));  // 0 is in range: nothing to repair
    EXPECT_FALSE(prefs->HasKey("progress_level"));
    user().GetMoney();
    EXPECT_EQ(money, std::vector<int>{0});  // only the first read writes
    EXPECT_EQ(prefs->saves, 0);             // UserData never flushes explicitly
}

// Money may go below zero: 30 - 50 stores and returns -20. As a value is already stored, no
// default is written first, and the handler sees just the new total.
TEST_F(UserDataTest, MoneyOperationsNotifyTheNewTotalOnce) {
    prefs->SetInt("PlayerMoney", 30);
    std::vector<int> money;
    UserData::OnUserMoneyChanged->Subscribe([&](int v) { money.push_back(v); });

    EXPECT_EQ(user().UpdateMoney(-50), -20);
    EXPECT_EQ(prefs->GetInt("PlayerMoney"), -20);
    EXPECT_EQ(money, std::vector<int>{-20});

    user().SetMoney(100);
    EXPECT_EQ(user().UpdateMoney(25), 125);
    EXPECT_EQ(money, (std::vector<int>{-20, 100, 125}));
}

TEST_F(UserDataTest, MoneyNearTheIntLimitSaturatesInsteadOfWrapping) {
    prefs->SetInt("PlayerMoney", INT_MAX - 5);
    EXPECT_EQ(user().UpdateMoney(10), INT_MAX);
    prefs->SetInt("PlayerMoney", INT_MIN + 1);
    EXPECT_EQ(user().UpdateMoney(-10), INT_MIN);
}

// With n ids the valid indices run from 0 to n - 2; any other value becomes 0 and is stored back.
// For 10 ids, 8 stays and 9 turns into 0. With a single id no index is in range, and the answer is
// still 0.
TEST_F(UserDataTest, GemIndexStaysBelowTheLastCatalogueId) {
    struct Row {
        int ids;
        int stored;
        int expected;
    } rows[] = {
        {10, 9, 0}, {10, 8, 8}, {10, 0, 0}, {10, 25, 0}, {10, -3, 0}, {3, 1, 1}, {3, 2, 0}, {1, 0, 0},
    };
    for (const auto& row : rows) {
        // The count is captured by value because the function outlives the loop pass and stays
        // installed until TearDown.
        UserData::CatalogueIdCount = [ids = row.ids] { return ids; };
        prefs->SetInt("cur_gem", row.stored);
        EXPECT_EQ(user().GetGemIndex(), row.expected) << row.ids << " ids, stored " << row.stored;
        EXPECT_EQ(prefs->GetInt("cur_gem"), row.expected) << row.ids << " ids, stored " << row.stored;
    }
}

// Runs on the default count: the step after 8 would reach the last id, so the tenth read is 0
// again.
TEST_F(UserDataTest, GemIndexCyclesThroughAllButTheLastId) {
    std::vector<int> seen;
    for (int i = 0; i < 10; ++i) {
        seen.push_back(user().GetGemIndex());
        user().IncreaseGemIndex();
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 0}));
}

// A check index of 7 is returned in place of the stored 4, while -1 means the stored index is
// used.
TEST_F(UserDataTest, GemIndexWithACheckIndex) {
    prefs->SetInt("cur_gem", 4);
    EXPECT_EQ(user().GetGemIndex(7), 7);
    EXPECT_EQ(user().GetGemIndex(-1), 4);
}

TEST_F(UserDataTest, LevelAndSessionRepairValuesBelowOne) {
    for (int stored : {0, -4}) {
        prefs->SetInt("current_level", stored);
        prefs->SetInt("current_session", stored);
        EXPECT_EQ(user().GetLevel(), 1) << stored;
        EXPECT_EQ(prefs->GetInt("current_level"), 1) << stored;
        EXPECT_EQ(user().GetCurrentSessionNum(), 1) << stored;
        EXPECT_EQ(prefs->GetInt("current_session"), 1) << stored;
    }
    // The loop above left both values repaired to 1, so one step gives 2. OnSessionStart then
    // moves the session on to 3 and leaves the level alone.
    EXPECT_EQ(user().IncreaseLevel(), 2);
    EXPECT_EQ(user().IncreateCurrentSessionNum(), 2);
    user().OnSessionStart();
    EXPECT_EQ(prefs->GetInt("current_session"), 3);
    EXPECT_EQ(prefs->GetInt("current_level"), 2);
}

// The stored switch is inverted: 1 means off, and other values mean on. SetVibration(false)
// therefore writes 1, the opposite of Storage's bools.
TEST_F(UserDataTest, VibrationIsOffOnlyWhenTheSwitchHoldsOne) {
    struct Row {
        int stored;
        bool enabled;
    } rows[] = {{0, true}, {1, false}, {2, true}, {-1, true}};
    for (const auto& row : rows) {
        prefs->SetInt("VibroEnabled", row.stored);
        EXPECT_EQ(user().IsVibrationEnabled(), row.enabled) << row.stored;
    }
    user().SetVibration(false);
    EXPECT_EQ(prefs->GetInt("VibroEnabled"), 1);
    user().SetVibration(true);
    // The fallback -1 shows that 0 was really written, not merely read as a missing key.
    EXPECT_EQ(prefs->GetInt("VibroEnabled", -1), 0);
    EXPECT_FALSE(prefs->HasKey("vibro_enabled"));  // Storage's flag is another key
}

// A tutorial ends at any nonzero flag, so 2 counts as done here, although Storage::GetBool would
// read 2 as false.
TEST_F(UserDataTest, TutorialsAreActiveWhileTheirFlagIsZero) {
    user().DisableCutTutorial();
    EXPECT_FALSE(user().IsCutTutorialActive());
    EXPECT_TRUE(user().IsMeltTutorialActive());
    user().DisableMeltTutorial();
    user().DisableMoldTutorial();
    EXPECT_EQ(prefs->GetInt("SwipeToCutTutor"), 1);
    EXPECT_EQ(prefs->GetInt("melt_tutorial"), 1);
    EXPECT_EQ(prefs->GetInt("mold_tutorial"), 1);
    prefs->SetInt("melt_tutorial", 2);
    EXPECT_FALSE(user().IsMeltTutorialActive());
}

// Only a missing key or the text "undefined" leads to a draw. "Control", which the draw does not
// hand out, and even an empty string are returned and left stored.
TEST_F(UserDataTest, StoredGroupsOtherThanUndefinedAreKept) {
    for (const char* group : {"Control", "StonesOnly", "StonesPlusOrders", ""}) {
        prefs->SetString("ab_test_group", group);
        EXPECT_EQ(user().GetABTestGroup(), group);
        EXPECT_EQ(prefs->GetString("ab_test_group", "x"), group);
    }
}

TEST_F(UserDataTest, GroupIsDrawnOnceFromTheSharedRandomSplitAtFifty) {
    std::set<std::string> groups;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u}) {
        for (bool undefinedStored : {false, true}) {
            prefs->DeleteAll();
            if (undefinedStored) prefs->SetString("ab_test_group", "undefined");
            // Two generators with the same seed give the same sequence, so the probe foretells the
            // group. This holds only if GetABTestGroup makes the first draw after seeding; a draw
            // placed in between would shift the result.
            engine::Random::Shared().Seed(seed);
            engine::Random probe(seed);
            const std::string expected = probe.Range(0, 100) < 50 ? "StonesOnly" : "StonesPlusOrders";

            EXPECT_EQ(user().GetABTestGroup(), expected) << "seed " << seed;
            EXPECT_EQ(prefs->GetString("ab_test_group"), expected);
            EXPECT_EQ(user().GetABTestGroup(), expected);  // drawn once, then kept
            groups.insert(expected);
        }
    }
    // Makes sure that the ten seeds reached both sides of the split; otherwise the loop could pass
    // with one group untested.
    EXPECT_EQ(groups.size(), 2u);
}

// Watching a video resets the count from 4 to 0 as well as setting the flag.
TEST_F(UserDataTest, RewardedVideoSetsTheFlagAndClearsTheOrderCount) {
    user().SetOrdersWithoutRewarded(4);
    user().OnRewardedVideoWatched();
    EXPECT_TRUE(user().UserWatchedRewardedAd());
    EXPECT_EQ(user().OrdersWithoutRewarded(), 0);
    user().SetProgressLevel(6);
    EXPECT_EQ(prefs->GetInt("progress_level"), 6);
}

TEST_F(UserDataTest, ANewProcessForgetsInMemoryStateButNotTheStore) {
    int calls = 0;
    UserData::OnUserMoneyChanged->Subscribe([&](int) { ++calls; });
    UserData::IncreaseLevelsCompletedAtSession();
    UserData::IncreaseLevelsCompletedAtSession();
    user().OnRewardedVideoWatched();
    user().SetMoney(40);
    EXPECT_EQ(UserData::GetLevelsCompletedAsSession(), 2);

    // Plays the part of a restart. The single call counted below comes from SetMoney(40) before
    // it; SetMoney(50) finds no handler.
    engine::ProcessState::ResetAll();

    EXPECT_EQ(UserData::GetLevelsCompletedAsSession(), 0);
    EXPECT_FALSE(user().UserWatchedRewardedAd());
    user().SetMoney(50);
    EXPECT_EQ(calls, 1);  // the handler went with the old process
    EXPECT_EQ(user().GetMoney(), 50);
}

}  // namespace
