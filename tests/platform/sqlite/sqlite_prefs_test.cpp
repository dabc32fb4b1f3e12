// The SQLite store on a real file: persistence, the file's layout, damaged
// files and rows with mismatched types.
#include "platform/sqlite_prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "log_capture.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::SqlitePreferences;
using testutil::ErrorsLogged;
using testutil::TempFolder;

class SqlitePrefs : public ::testing::Test {
  protected:
    void SetUp() override { engine::Logger::ClearRecords(); }
    fs::path DbFile() const { return dir.path() / "prefs.db"; }

    // Runs SQL directly on the file, as a tool or an older version would.
    void RawExec(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(DbFile().c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
        std::string message = err ? err : "";
        sqlite3_free(err);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }

    std::vector<std::string> RawRows(const std::string& sql) {
        std::vector<std::string> rows;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(DbFile().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                row += (c ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "NULL");
            }
            rows.push_back(row);
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return rows;
    }

    TempFolder dir;
};

TEST_F(SqlitePrefs, ValuesAndTheirKindsSurviveClosingAndReopening) {
    {
        SqlitePreferences p(dir.path());
        p.SetInt("PlayerMoney", 1250);
        p.SetFloat("volume", 0.75f);
        p.SetString("user_stones", "0,1,2,3,4");
        p.SetInt("replaced", 3);
        p.SetString("replaced", "now text");
        p.SetInt("deleted", 1);
        p.DeleteKey("deleted");
        EXPECT_TRUE(p.IsPersisting());
    }
    SqlitePreferences p(dir.path());
    EXPECT_EQ(p.GetInt("PlayerMoney"), 1250);
    EXPECT_EQ(p.GetFloat("volume"), 0.75f);
    EXPECT_EQ(p.GetString("user_stones"), "0,1,2,3,4");
    EXPECT_EQ(p.GetString("replaced"), "now text");
    EXPECT_EQ(p.GetInt("replaced", -1), -1);
    EXPECT_FALSE(p.HasKey("deleted"));
    EXPECT_EQ(ErrorsLogged(), 0) << testutil::AllErrors();
}

TEST_F(SqlitePrefs, DeleteAllIsPersistedAndLaterWritesToo) {
    {
        SqlitePreferences p(dir.path());
        p.SetInt("a", 1);
        p.SetInt("b", 2);
        p.DeleteAll();
        p.SetInt("c", 3);
    }
    SqlitePreferences p(dir.path());
    EXPECT_FALSE(p.HasKey("a"));
    EXPECT_FALSE(p.HasKey("b"));
    EXPECT_EQ(p.GetInt("c"), 3);
}

TEST_F(SqlitePrefs, FileHoldsOneTypedRowPerKeyInWalMode) {
    {
        SqlitePreferences p(dir.path());
        p.SetInt("i", 42);
        p.SetFloat("f", 1.5f);
        p.SetString("s", "x");
        p.SetString("i", "changed");
    }
    EXPECT_EQ(RawRows("SELECT key, type, value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"f|float|1.5", "i|string|changed", "s|string|x"}));
    EXPECT_EQ(RawRows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST_F(SqlitePrefs, MissingFolderIsCreated) {
    fs::path nested = dir.path() / "a" / "b";
    {
        SqlitePreferences p(nested);
        p.SetInt("k", 1);
    }
    EXPECT_TRUE(fs::exists(nested / "prefs.db"));
    EXPECT_EQ(SqlitePreferences(nested).GetInt("k"), 1);
}

TEST_F(SqlitePrefs, RowsWhoseTypeDoesNotMatchTheirValueAreSkippedWithAnError) {
    {
        SqlitePreferences p(dir.path());
        p.SetInt("good_int", 3);
    }
    RawExec(
        "INSERT INTO prefs VALUES('bad_type', 'garbage', 1);"
        "INSERT INTO prefs VALUES('int_holding_text', 'int', 'seven');"
        "INSERT INTO prefs VALUES('int_holding_real', 'int', 1.5);"
        "INSERT INTO prefs VALUES('int_too_wide', 'int', 1099511627776);"
        "INSERT INTO prefs VALUES('string_holding_int', 'string', 5);"
        "INSERT INTO prefs VALUES('no_type', NULL, 'x');"
        "INSERT INTO prefs VALUES('good_float', 'float', 2.5);"
        "INSERT INTO prefs VALUES('good_string', 'string', 'ok');");

    SqlitePreferences p(dir.path());
    EXPECT_EQ(p.GetInt("good_int"), 3);
    EXPECT_EQ(p.GetFloat("good_float"), 2.5f);
    EXPECT_EQ(p.GetString("good_string"), "ok");
    EXPECT_EQ(ErrorsLogged(), 6) << testutil::AllErrors();
    for (const char* key : {"bad_type", "int_holding_text", "int_holding_real", "int_too_wide",
                            "string_holding_int", "no_type"}) {
        EXPECT_FALSE(p.HasKey(key)) << key;
        EXPECT_TRUE(engine::Logger::Contains(engine::LogLevel::Error, std::string("\"") + key + "\"")) << key;
    }
    // A skipped row is replaced by the next write of its key.
    p.SetInt("bad_type", 8);
    EXPECT_EQ(SqlitePreferences(dir.path()).GetInt("bad_type"), 8);
}

// Ways a file can be damaged; each must be set aside byte for byte.
struct Damage {
    const char* name;
    void (*apply)(const fs::path& db);
};

void WriteGarbage(const fs::path& db) {
    std::string bytes;
    for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919) % 251);
    testutil::WriteBytes(db, bytes);
}

void WriteText(const fs::path& db) { testutil::WriteBytes(db, "coins=100\nlevel=3\n"); }

void TruncateHeader(const fs::path& db) {
    std::string bytes = testutil::ReadBytes(db);
    testutil::WriteBytes(db, bytes.substr(0, 60));
}

void SmashTablePage(const fs::path& db) {
    // Page 2 is the root of the prefs table; 0xEE is no valid page type.
    std::string bytes = testutil::ReadBytes(db);
    ASSERT_GE(bytes.size(), 8192u);
    for (std::size_t i = 4096; i < 4096 + 64; ++i) bytes[i] = '\xEE';
    testutil::WriteBytes(db, bytes);
}

class DamagedFile : public SqlitePrefs, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFile, IsSetAsideAndTheStoreStartsEmptyWithOneError) {
    {
        SqlitePreferences p(dir.path());
        for (int i = 0; i < 50; ++i) p.SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    GetParam().apply(DbFile());
    testutil::WriteBytes(dir.path() / "prefs.db-wal", "stale log");
    const std::string damaged = testutil::ReadBytes(DbFile());
    engine::Logger::ClearRecords();

    SqlitePreferences p(dir.path());

    EXPECT_FALSE(p.HasKey("key0"));
    EXPECT_EQ(ErrorsLogged(), 1) << testutil::AllErrors();
    EXPECT_TRUE(engine::Logger::Contains(engine::LogLevel::Error, DbFile().string()));
    std::vector<std::string> kept;
    for (auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().starts_with("prefs.db.corrupt-")) kept.push_back(e.path().string());
    std::sort(kept.begin(), kept.end());
    // The file and its log under one new name (and the index, when SQLite made one).
    ASSERT_GE(kept.size(), 2u);
    const std::string aside = kept[0];
    EXPECT_EQ(testutil::ReadBytes(aside), damaged);
    EXPECT_EQ(testutil::ReadBytes(aside + "-wal"), "stale log");
    for (const auto& name : kept)
        EXPECT_TRUE(name == aside || name == aside + "-wal" || name == aside + "-shm") << name;
    EXPECT_TRUE(engine::Logger::Contains(engine::LogLevel::Error, aside));

    // The new file works and the next start is quiet.
    p.SetInt("fresh", 1);
    engine::Logger::ClearRecords();
    EXPECT_EQ(SqlitePreferences(dir.path()).GetInt("fresh"), 1);
    EXPECT_EQ(ErrorsLogged(), 0) << testutil::AllErrors();
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFile,
                         ::testing::Values(Damage{"garbage", WriteGarbage}, Damage{"text", WriteText},
                                           Damage{"truncated", TruncateHeader},
                                           Damage{"smashed_page", SmashTablePage}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePrefs, SecondDamageInOneSecondGetsItsOwnName) {
    WriteText(DbFile());
    { SqlitePreferences p(dir.path()); }
    WriteText(DbFile());
    { SqlitePreferences p(dir.path()); }
    int kept = 0;
    for (auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().starts_with("prefs.db.corrupt-")) ++kept;
    EXPECT_EQ(kept, 2);
}

}  // namespace
