// The SQLite store at start when the file cannot be written: a full disk, or
// -wal/-shm files an earlier read-only run left read-only. Each case runs in a
// child process (file-size limit, giving up root).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "child_process.h"
#include "log_capture.h"
#include "platform/sqlite_prefs.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::SqlitePreferences;
using testutil::ErrorsLogged;
using testutil::TempFolder;

// Saves coins = 77 and name = "ann". With `leaveWal` the writer dies without
// closing, so the values are only in the -wal (and its -shm) beside the file.
void SaveProgress(const fs::path& folder, bool leaveWal) {
    pid_t pid = fork();
    if (pid == 0) {
        auto* p = new SqlitePreferences(folder);  // never closed when the -wal is to stay
        p->SetInt("coins", 77);
        p->SetString("name", "ann");
        if (!leaveWal) delete p;
        std::_Exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(fs::exists(folder / "prefs.db-wal"), leaveWal);
}

struct StartCase {
    const char* name;
    bool leaveWal;
};

class FullDiskAtStart : public ::testing::TestWithParam<StartCase> {};

// The file-size limit stands in for a full disk: it refuses every write, also
// to root, and only in the child.
TEST_P(FullDiskAtStart, LoadsTheSaveKeepsChangesAndWritesThemWhenSpaceReturns) {
    TempFolder dir;
    SaveProgress(dir.path(), GetParam().leaveWal);
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            engine::Logger::ClearRecords();
            {
                rlimit limit{};
                getrlimit(RLIMIT_FSIZE, &limit);
                rlimit full = limit;
                full.rlim_cur = 1;
                CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &full) == 0);
                SqlitePreferences p(dir.path());
                const int coins = p.GetInt("coins");
                const std::string name = p.GetString("name");
                p.SetInt("coins", 78);
                const bool persisting = p.IsPersisting();
                // Checked once the limit is lifted: the report goes to a file.
                CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &limit) == 0);
                CHILD_CHECK(coins == 77);
                CHILD_CHECK(name == "ann");
                CHILD_CHECK(!persisting);
                CHILD_CHECK(p.GetInt("coins") == 78);
                CHILD_CHECK(ErrorsLogged() == 1);
                CHILD_CHECK(engine::Logger::Contains(engine::LogLevel::Error, (dir.path() / "prefs.db").string()));

                p.SetInt("gems", 5);
                CHILD_CHECK(p.IsPersisting());
                CHILD_CHECK(ErrorsLogged() == 1);
            }
            SqlitePreferences reopened(dir.path());
            CHILD_CHECK(reopened.GetInt("coins") == 78);
            CHILD_CHECK(reopened.GetInt("gems") == 5);
            CHILD_CHECK(reopened.GetString("name") == "ann");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Saves, FullDiskAtStart,
                         ::testing::Values(StartCase{"closed_cleanly", false},
                                           // Values only the -wal of a killed run holds.
                                           StartCase{"killed_with_wal", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// A companion left read-only by an earlier run, with the file and folder
// writable again (all owned by the player, who is not root).

struct StaleCase {
    const char* name;
    const char* suffix;  // the companion left read-only
    bool playerOwnsIt;   // false: another user's, so its permissions cannot be changed
    bool writes;         // whether the store writes again; otherwise the error names the companion
};

class StaleCompanion : public ::testing::TestWithParam<StaleCase> {};

TEST_P(StaleCompanion, IsFreedOrNamed) {
    const StaleCase c = GetParam();
    if (!testutil::CanGiveUpRoot()) GTEST_SKIP() << "running as root without the right to change user";
    TempFolder dir;
    SaveProgress(dir.path(), /*leaveWal=*/true);
    const uid_t player = geteuid() == 0 ? testutil::kNobody : geteuid();
    if (geteuid() == 0) {
        ASSERT_EQ(chown(dir.path().c_str(), player, player), 0);
        for (auto& e : fs::directory_iterator(dir.path())) ASSERT_EQ(chown(e.path().c_str(), player, player), 0);
    }
    const fs::path companion = dir.path() / (std::string("prefs.db") + c.suffix);
    fs::permissions(companion, fs::perms(0444));
    if (!c.playerOwnsIt) {
        if (geteuid() != 0) GTEST_SKIP() << "needs root to give the file to another user";
        ASSERT_EQ(chown(companion.c_str(), 0, 0), 0);
    }
    EXPECT_EXIT(
        {
            testutil::GiveUpRoot();
            engine::Logger::ClearRecords();
            {
                SqlitePreferences p(dir.path());
                CHILD_CHECK(p.GetInt("coins") == 77);
                p.SetInt("coins", 78);
                CHILD_CHECK(p.GetInt("coins") == 78);
                CHILD_CHECK(p.IsPersisting() == c.writes);
                if (c.writes) {
                    CHILD_CHECK(ErrorsLogged() == 0);
                } else {
                    CHILD_CHECK(ErrorsLogged() >= 1);
                    CHILD_CHECK(engine::Logger::Contains(engine::LogLevel::Error, companion.string()));
                    CHILD_CHECK(!engine::Logger::Contains(engine::LogLevel::Error, "the file or its folder"));
                }
            }
            if (c.writes) CHILD_CHECK(SqlitePreferences(dir.path()).GetInt("coins") == 78);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Companions, StaleCompanion,
    ::testing::Values(StaleCase{"own_shm_made_writable", "-shm", true, true},
                      StaleCase{"foreign_shm_rebuilt", "-shm", false, true},
                      StaleCase{"own_wal_made_writable", "-wal", true, true},
                      // Holds committed writes: never removed, only named.
                      StaleCase{"foreign_wal_named", "-wal", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
