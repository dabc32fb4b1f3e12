// A finished order's payout survives a kill -9 on the final screen: the real
// binary is killed while the final screen shows, and the next starts pay the
// owed coins exactly once.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "orders/pending_payout.h"
#include "platform/sqlite_prefs.h"
#include "real_game_process.h"

namespace {

using namespace real_game;

struct Stored {
    int money = 0;
    int owed = -1;  // -1: nothing owed
};

Stored ReadStore(const fs::path& dataDir) {
    engine::SqlitePreferences prefs(dataDir);
    return {prefs.GetInt("PlayerMoney", 0),
            prefs.HasKey(PendingPayout::PendingPayoutKey) ? prefs.GetInt(PendingPayout::PendingPayoutKey) : -1};
}

// Whether the running game's store holds an owed payout, read through a
// read-only connection beside the game's own.
bool OwedInRunningStore(const fs::path& dataDir) {
    sqlite3* db = nullptr;
    bool owed = false;
    if (sqlite3_open_v2((dataDir / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        const std::string sql = std::string("SELECT 1 FROM prefs WHERE key = '") + PendingPayout::PendingPayoutKey + "'";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) owed = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return owed;
}

// Polls until the running game's store holds an owed payout.
bool WaitForOwedPayout(const fs::path& dataDir, pid_t game) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (OwedInRunningStore(dataDir)) return true;
        if (waitpid(game, nullptr, WNOHANG) == game) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return false;
}

TEST(KillOnFinalScreen, OwedPayoutIsPaidOnceByTheNextStarts) {
    TempDir solo;
    ASSERT_EQ(ExitCode(Start(solo.path, {"--autoplay", "1", "--seed", "7"}, solo.path / "out.txt")), 0);
    const Stored paidWhole = ReadStore(solo.path);
    ASSERT_GT(paidWhole.money, 0);
    ASSERT_EQ(paidWhole.owed, -1);

    // The final screen lasts a few dozen milliseconds of machine time, so the
    // game can credit the payout between the poll and the kill; try a few
    // times until a kill lands while it is owed.
    for (int attempt = 0; attempt < 5; ++attempt) {
        TempDir dir;
        pid_t game = Start(dir.path, {"--autoplay", "1", "--seed", "7"}, dir.path / "killed.txt");
        const bool onFinal = WaitForLine(dir.path / "game.log", "step final", game) && WaitForOwedPayout(dir.path, game);
        kill(game, SIGKILL);
        waitpid(game, nullptr, 0);
        ASSERT_TRUE(onFinal) << ReadText(dir.path / "killed.txt");

        const Stored atKill = ReadStore(dir.path);
        if (atKill.owed <= 0) continue;
        // The kill may also land between the credit and the removal of the
        // owed note: the coins are then in the balance already, and the
        // restarts below must not pay them again.
        if (atKill.money != paidWhole.money) {
            EXPECT_EQ(atKill.money + atKill.owed, paidWhole.money);
        }

        for (int restart = 0; restart < 2; ++restart) {
            const fs::path out = dir.path / ("restart" + std::to_string(restart) + ".txt");
            ASSERT_EQ(ExitCode(Start(dir.path, {"--seconds", "2"}, out)), 0) << ReadText(out);
            const Stored after = ReadStore(dir.path);
            EXPECT_EQ(after.money, paidWhole.money) << "restart " << restart;
            EXPECT_EQ(after.owed, -1) << "restart " << restart;
        }
        return;
    }
    FAIL() << "no kill landed while the payout was owed";
}

}  // namespace
