// Every stored counter the game increments, read back at the edges of the int
// range: a value at INT_MAX stays there, and values the record repairs
// (levels and sessions below one, gem indexes out of range) are repaired
// first. No step may overflow (the sanitize preset runs this too).
#include <climits>
#include <functional>

#include "player/saturating.h"
#include "player/user_data.h"
#include "player_fixture.h"

namespace {

struct CounterCase {
    const char* key;
    std::function<void(UserData&)> increment;
    int atMax, atMin, atMinusOne;  // stored afterwards for INT_MAX, INT_MIN, -1
};

class StoredCounters : public FreshInstall {};

TEST_F(StoredCounters, EveryIncrementSaturatesAtTheIntLimits) {
    const CounterCase cases[] = {
        {UserData::ProgressLevelPref, [](UserData& u) { u.IncreaseProgressLevel(); }, INT_MAX, INT_MIN + 1, 0},
        {UserData::OrdersWithoutRewardedPref, [](UserData& u) { u.IncreaseOrdersWithoutRewarded(); }, INT_MAX,
         INT_MIN + 1, 0},
        {UserData::CurrentLevel, [](UserData& u) { u.IncreaseLevel(); }, INT_MAX, 2, 2},
        {UserData::CurrentSession, [](UserData& u) { u.OnSessionStart(); }, INT_MAX, 2, 2},
        {UserData::GemIndex, [](UserData& u) { u.IncreaseGemIndex(); }, 1, 1, 1},
        {UserData::Money, [](UserData& u) { u.UpdateMoney(1); }, INT_MAX, INT_MIN + 1, 0},
    };
    for (const CounterCase& c : cases) {
        const int stored[] = {INT_MAX, INT_MIN, -1};
        const int expected[] = {c.atMax, c.atMin, c.atMinusOne};
        for (int i = 0; i < 3; ++i) {
            prefs->SetInt(c.key, stored[i]);
            c.increment(UserData::Instance());
            EXPECT_EQ(prefs->GetInt(c.key, 0), expected[i]) << c.key << " from " << stored[i];
            // A second step from the limit keeps the limit.
            if (stored[i] == INT_MAX && c.atMax == INT_MAX) {
                c.increment(UserData::Instance());
                EXPECT_EQ(prefs->GetInt(c.key, 0), INT_MAX) << c.key;
            }
        }
    }
}

TEST(SaturatingArithmetic, ClampsAtBothLimits) {
    struct Case {
        int a, b, sum, difference;
    } const cases[] = {
        {INT_MAX, 1, INT_MAX, INT_MAX - 1}, {INT_MIN, -1, INT_MIN, INT_MIN + 1}, {INT_MIN, 1, INT_MIN + 1, INT_MIN},
        {INT_MAX, -1, INT_MAX - 1, INT_MAX}, {0, INT_MIN, INT_MIN, INT_MAX},     {-1, -1, -2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(SaturatingSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
    EXPECT_EQ(SaturatingIncrement(INT_MAX), INT_MAX);
}

}  // namespace
