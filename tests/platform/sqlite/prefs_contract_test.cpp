// What every preferences store promises, checked on the in-memory store and on
// the SQLite store alike.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/memory_prefs.h"
#include "platform/sqlite_prefs.h"
#include "temp_folder.h"

namespace {

using engine::IPreferences;

struct MemoryStore {
    std::unique_ptr<IPreferences> Make() { return std::make_unique<engine::MemoryPreferences>(); }
};

struct SqliteStore {
    std::optional<testutil::TempFolder> folder;
    std::unique_ptr<IPreferences> Make() {
        if (!folder) folder.emplace();
        return std::make_unique<engine::SqlitePreferences>(folder->path());
    }
};

template <class Factory>
class PrefsContract : public ::testing::Test {
  protected:
    Factory factory;
    std::unique_ptr<IPreferences> store = factory.Make();
};

using Stores = ::testing::Types<MemoryStore, SqliteStore>;
TYPED_TEST_SUITE(PrefsContract, Stores);

TYPED_TEST(PrefsContract, AbsentKeysReadAsTheCallersDefault) {
    IPreferences& p = *this->store;
    EXPECT_FALSE(p.HasKey("k"));
    EXPECT_EQ(p.GetInt("k"), 0);
    EXPECT_EQ(p.GetInt("k", 7), 7);
    EXPECT_EQ(p.GetFloat("k"), 0.0f);
    EXPECT_EQ(p.GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(p.GetString("k"), "");
    EXPECT_EQ(p.GetString("k", "d"), "d");
}

TYPED_TEST(PrefsContract, EachKindRoundTripsIncludingExtremes) {
    IPreferences& p = *this->store;
    p.SetInt("min", INT_MIN);
    p.SetInt("max", INT_MAX);
    p.SetFloat("f", -1234.5678f);
    p.SetFloat("tiny", 1.0e-38f);
    p.SetString("s", std::string("with \"quotes\", 'ticks', \xD0\xAF and a\0nul", 35));
    p.SetString("empty", "");
    EXPECT_EQ(p.GetInt("min"), INT_MIN);
    EXPECT_EQ(p.GetInt("max"), INT_MAX);
    EXPECT_EQ(p.GetFloat("f"), -1234.5678f);
    EXPECT_EQ(p.GetFloat("tiny"), 1.0e-38f);
    EXPECT_EQ(p.GetString("s"), std::string("with \"quotes\", 'ticks', \xD0\xAF and a\0nul", 35));
    EXPECT_TRUE(p.HasKey("empty"));
    EXPECT_EQ(p.GetString("empty", "d"), "");
}

TYPED_TEST(PrefsContract, AWriteReplacesTheKindAndOtherKindsReadAsDefault) {
    IPreferences& p = *this->store;
    p.SetInt("k", 5);
    p.SetString("k", "five");
    EXPECT_EQ(p.GetString("k"), "five");
    EXPECT_EQ(p.GetInt("k", -1), -1);
    p.SetFloat("k", 5.5f);
    EXPECT_EQ(p.GetFloat("k"), 5.5f);
    EXPECT_EQ(p.GetString("k", "none"), "none");
    p.SetInt("k", 6);
    EXPECT_EQ(p.GetInt("k"), 6);
    EXPECT_EQ(p.GetFloat("k", -1.0f), -1.0f);
}

TYPED_TEST(PrefsContract, DeleteKeyRemovesOnlyThatKey) {
    IPreferences& p = *this->store;
    p.SetInt("a", 1);
    p.SetInt("b", 2);
    p.DeleteKey("a");
    p.DeleteKey("never-there");
    EXPECT_FALSE(p.HasKey("a"));
    EXPECT_EQ(p.GetInt("a", 9), 9);
    EXPECT_EQ(p.GetInt("b"), 2);
}

TYPED_TEST(PrefsContract, DeleteAllEmptiesTheStoreAndItCanBeUsedAfterwards) {
    IPreferences& p = *this->store;
    p.SetInt("a", 1);
    p.SetString("b", "x");
    p.DeleteAll();
    EXPECT_FALSE(p.HasKey("a"));
    EXPECT_FALSE(p.HasKey("b"));
    p.SetInt("a", 3);
    EXPECT_EQ(p.GetInt("a"), 3);
}

}  // namespace
