/*
 * Checks the conversion of the engine clock to whole Unix seconds in an int: the fraction is
 * dropped, times too late for an int stop at INT_MAX, and the local offset plays no part.
 */
#include "player/utils.h"

#include <chrono>
#include <climits>

#include "player_fixture.h"

namespace {

using UtilsTest = FreshInstall;
using std::chrono::milliseconds;

// The cut is toward zero: -1900 ms gives -1, where rounding down would give -2.
TEST_F(UtilsTest, UnixSecondsCutTheFractionOff) {
    struct Row {
        long long millisSinceEpoch;
        int seconds;
    } rows[] = {
        {1900, 1},
        {0, 0},
        {999, 0},
        {1797974383'500LL, 1797974383},  // 2026-12-22 21:19:43.5 UTC
        {-1900, -1},
        {2147483647'999LL, INT_MAX},
        {2147483648'000LL, INT_MAX},  // past 2038: the largest int, not a wrap
    };
    for (const auto& row : rows) {
        engine::Clock::SetFixed(engine::Clock::TimePoint(milliseconds(row.millisSinceEpoch)));
        EXPECT_EQ(Utils::GetUnixSeconds(), row.seconds) << row.millisSinceEpoch << " ms";
    }
}

TEST_F(UtilsTest, UnixSecondsFollowTheEngineClock) {
    engine::Clock::SetFixed(engine::Clock::TimePoint(milliseconds(10'000)), std::chrono::hours(3));
    EXPECT_EQ(Utils::GetUnixSeconds(), 10);  // UTC, whatever the local offset
    engine::Clock::Advance(2.5);
    // 10 s + 2.5 s = 12.5 s, cut to 12.
    EXPECT_EQ(Utils::GetUnixSeconds(), 12);
}

}  // namespace
