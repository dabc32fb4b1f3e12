// The SQLite store when the process dies or the disk refuses writes. Each case
// runs in a child process: one is killed, others give up root (so permissions
// apply) or lower the file-size limit, which must not leak into other tests.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "child_process.h"
#include "log_capture.h"
#include "platform/sqlite_prefs.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::SqlitePreferences;
using testutil::CanGiveUpRoot;
using testutil::ErrorsLogged;
using testutil::GiveUpRoot;
using testutil::TempFolder;

std::string StringValue(int i) { return "value " + std::to_string(i) + std::string(i % 50, '#'); }

// ---------------------------------------------------------------------------
// A killed game loses nothing that was written.

struct CrashCase {
    const char* name;
    int writes;     // writes the child makes (two keys each)
    int killAfter;  // acknowledged writes after which the child is killed
};

class KilledWriter : public ::testing::TestWithParam<CrashCase> {};

TEST_P(KilledWriter, LosesNoWriteThatReturned) {
    const CrashCase c = GetParam();
    TempFolder dir;
    int ack[2];
    ASSERT_EQ(pipe(ack), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(ack[0]);
        SqlitePreferences p(dir.path());
        for (int i = 0; i < c.writes; ++i) {
            p.SetInt("int_" + std::to_string(i), i * 7 - 1000);
            p.SetString("str_" + std::to_string(i), StringValue(i));
            if (write(ack[1], &i, sizeof i) != sizeof i) std::_Exit(2);
        }
        for (;;) pause();  // never closes the store: only SIGKILL ends it
    }
    close(ack[1]);
    int acknowledged = 0, i = 0;
    while (acknowledged < c.killAfter && read(ack[0], &i, sizeof i) == sizeof i) acknowledged = i + 1;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(ack[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_EQ(acknowledged, c.killAfter);

    engine::Logger::ClearRecords();
    SqlitePreferences p(dir.path());
    for (int k = 0; k < acknowledged; ++k) {
        ASSERT_EQ(p.GetInt("int_" + std::to_string(k), -1), k * 7 - 1000) << "write " << k;
        ASSERT_EQ(p.GetString("str_" + std::to_string(k)), StringValue(k)) << "write " << k;
    }
    // Writes in flight at the kill are either whole or absent.
    for (int k = acknowledged; k < c.writes; ++k) {
        if (p.HasKey("int_" + std::to_string(k))) {
            EXPECT_EQ(p.GetInt("int_" + std::to_string(k)), k * 7 - 1000);
        }
        if (p.HasKey("str_" + std::to_string(k))) {
            EXPECT_EQ(p.GetString("str_" + std::to_string(k)), StringValue(k));
        }
    }
    EXPECT_EQ(ErrorsLogged(), 0) << testutil::AllErrors();
}

INSTANTIATE_TEST_SUITE_P(Moments, KilledWriter,
                         ::testing::Values(CrashCase{"after_all_writes", 200, 200},
                                           CrashCase{"while_writing", 400, 150}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Read-only file or folder: one error, the game goes on in memory.

// What is in the folder before it is made read-only.
enum class Before { Nothing, SavedFile, DamagedFile };

struct ReadOnlyCase {
    const char* name;
    Before before;       // SavedFile holds "coins" = 77; DamagedFile is not a database
    const char* logged;  // a part of the one error expected
};

class ReadOnlyStore : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(ReadOnlyStore, LogsOnceAndKeepsWorkingInMemory) {
    const ReadOnlyCase c = GetParam();
    if (!CanGiveUpRoot()) GTEST_SKIP() << "running as root without the right to change user";
    TempFolder dir;
    if (c.before == Before::SavedFile) {
        SqlitePreferences p(dir.path());
        p.SetInt("coins", 77);
    }
    if (c.before == Before::DamagedFile) testutil::WriteBytes(dir.path() / "prefs.db", "coins=100\n");
    for (auto& e : fs::directory_iterator(dir.path())) fs::permissions(e.path(), fs::perms(0444));
    fs::permissions(dir.path(), fs::perms(0555));
    const bool hasFile = c.before != Before::Nothing;
    const std::string before = hasFile ? testutil::ReadBytes(dir.path() / "prefs.db") : "";

    EXPECT_EXIT(
        {
            GiveUpRoot();
            engine::Logger::ClearRecords();
            SqlitePreferences p(dir.path());
            CHILD_CHECK(ErrorsLogged() == 1);
            CHILD_CHECK(engine::Logger::Contains(engine::LogLevel::Error, c.logged));
            if (c.before == Before::SavedFile) CHILD_CHECK(p.GetInt("coins") == 77);
            if (c.before == Before::DamagedFile) CHILD_CHECK(!p.HasKey("coins"));
            for (int i = 0; i < 100; ++i) {
                p.SetInt("coins", i);
                p.SetString("name", "n" + std::to_string(i));
                p.Save();
            }
            CHILD_CHECK(p.GetInt("coins") == 99);
            CHILD_CHECK(p.GetString("name") == "n99");
            p.DeleteKey("name");
            CHILD_CHECK(!p.HasKey("name"));
            CHILD_CHECK(!p.IsPersisting());
            CHILD_CHECK(ErrorsLogged() == 1);
            CHILD_CHECK(
                engine::Logger::Contains(engine::LogLevel::Error, (dir.path() / "prefs.db").string()));
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    if (hasFile) {
        EXPECT_EQ(testutil::ReadBytes(dir.path() / "prefs.db"), before);
    }
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, hasFile ? std::vector<std::string>{"prefs.db"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Places, ReadOnlyStore,
    ::testing::Values(ReadOnlyCase{"folder_without_file", Before::Nothing, "cannot open"},
                      ReadOnlyCase{"existing_file", Before::SavedFile, "is read-only"},
                      // Cannot be set aside: left as it is, the game goes on in memory.
                      ReadOnlyCase{"damaged_file", Before::DamagedFile, "could not be moved aside"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// A disk that fills up: one error, values kept, and written once space is back.

TEST(FullDisk, LogsOnceKeepsValuesAndWritesThemWhenSpaceReturns) {
    TempFolder dir;
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing
            engine::Logger::ClearRecords();
            const std::string big(2000, 'x');
            {
                SqlitePreferences p(dir.path());
                p.SetInt("before", 1);
                rlimit limit{};
                getrlimit(RLIMIT_FSIZE, &limit);
                rlimit tight = limit;
                tight.rlim_cur = 64 * 1024;
                CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &tight) == 0);
                for (int i = 0; i < 200; ++i) p.SetString("big_" + std::to_string(i), big);
                CHILD_CHECK(!p.IsPersisting());
                CHILD_CHECK(ErrorsLogged() == 1);
                CHILD_CHECK(p.GetString("big_199") == big);

                CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &limit) == 0);
                p.SetInt("after", 2);
                CHILD_CHECK(p.IsPersisting());
                CHILD_CHECK(ErrorsLogged() == 1);
            }
            SqlitePreferences reopened(dir.path());
            CHILD_CHECK(reopened.GetInt("before") == 1);
            CHILD_CHECK(reopened.GetInt("after") == 2);
            for (int i = 0; i < 200; ++i) CHILD_CHECK(reopened.GetString("big_" + std::to_string(i)) == big);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
