/*
 * Checks the typed layer over the preference store: bools kept as ints, int arrays kept as space
 * lists, and the setting flags with their change events. Many tests go in through Storage and look
 * at the raw store through prefs, or the other way round, so the stored form is fixed along with
 * the value read back. The fixture supplies an empty store and cleared log for each test.
 */
#include "player/storage.h"

#include <vector>

#include "player_fixture.h"

namespace {

using Ints = std::vector<int>;
using StorageTest = FreshInstall;

// The default counts only when the key is absent. A stored 2 or -1 reads as false even where the
// default is true.
TEST_F(StorageTest, BoolIsTrueExactlyWhenTheStoredIntIsOne) {
    struct Row {
        const char* what;
        bool store;
        int stored;
        bool def;
        bool expected;
    } rows[] = {
        {"absent, default false", false, 0, false, false},
        {"absent, default true", false, 0, true, true},
        {"stored 1", true, 1, false, true},
        {"stored 0", true, 0, true, false},
        {"stored 2", true, 2, true, false},
        {"stored -1", true, -1, true, false},
    };
    for (const auto& row : rows) {
        // Removes the previous row's value; otherwise an "absent" row placed after a storing one
        // would read the old int.
        prefs->DeleteAll();
        if (row.store) prefs->SetInt("flag", row.stored);
        EXPECT_EQ(Storage::GetBool("flag", row.def), row.expected) << row.what;
    }
}

TEST_F(StorageTest, SetBoolStoresOneOrZero) {
    Storage::SetBool("a", true);
    Storage::SetBool("b", false);
    EXPECT_EQ(prefs->GetInt("a", -1), 1);
    EXPECT_EQ(prefs->GetInt("b", -1), 0);
}

TEST_F(StorageTest, ArraysAreStoredAsSpaceListsAndReadBackInOrder) {
    Storage::SetArray("arr", Ints{3, 10, 7});
    EXPECT_EQ(prefs->GetString("arr"), "3 10 7");
    EXPECT_EQ(Storage::GetArray("arr"), (Ints{3, 10, 7}));
    EXPECT_EQ(ErrorsLogged(""), 0);
}

// The default {9} is for absent keys only: a text that is present but cannot be parsed gives an
// empty array and one logged error.
TEST_F(StorageTest, UnparsableArraysLogAndReadEmptyLeavingTheStoredText) {
    struct Row {
        const char* what;
        const char* text;
    } rows[] = {
        {"a comma list of two values", "4,5"},
        {"an array saved empty", ""},
        {"a doubled space", "1  2"},
        {"a word", "abc"},
    };
    for (const auto& row : rows) {
        // Records pile up across rows, so the count of exactly 1 below needs an empty log.
        engine::Logger::ClearRecords();
        prefs->SetString("arr", row.text);
        EXPECT_EQ(Storage::GetArray("arr", Ints{9}), Ints{}) << row.what;
        EXPECT_EQ(ErrorsLogged("Problem with parse int array"), 1) << row.what;
        // The fallback "gone" tells a deleted key from a stored empty string.
        EXPECT_EQ(prefs->GetString("arr", "gone"), row.text) << row.what;
    }
    Storage::SetArray("empty", Ints{});
    EXPECT_EQ(Storage::GetArray("empty", Ints{1}), Ints{});
}

TEST_F(StorageTest, AbsentArrayGivesBackTheDefaultArrayItself) {
    Ints def{1, 2, 3};
    const int* buffer = def.data();
    // Moving a vector hands over its buffer, so the same address at the end shows that no copy was
    // made on the way in or out.
    Ints got = Storage::GetArray("missing", std::move(def));
    EXPECT_EQ(got.data(), buffer);  // the caller's own buffer, not a copy
    EXPECT_EQ(got, (Ints{1, 2, 3}));
    EXPECT_EQ(ErrorsLogged(""), 0);
}

TEST_F(StorageTest, KeysOfAnotherKindReadAsTheDefault) {
    prefs->SetString("s", "text");
    prefs->SetInt("i", 4);
    EXPECT_EQ(Storage::GetInt("s", 7), 7);
    EXPECT_EQ(Storage::GetFloat("i", 1.5f), 1.5f);
    EXPECT_EQ(Storage::GetString("i", "d"), "d");
}

TEST_F(StorageTest, EveryWriteIsFlushed) {
    Storage::SetString("s", "x");
    Storage::SetInt("i", 1);
    Storage::SetFloat("f", 1.0f);
    Storage::SetBool("b", true);
    Storage::SetArray("a", Ints{1});
    Storage::SetLicenseAgreementWasShown(true);
    Storage::SetSoundsEnabled(false);
    Storage::SetVibroEnabled(false);
    Storage::Clear();
    // Nine calls, Clear included, make nine writes and nine saves.
    EXPECT_EQ(prefs->saves, 9);
    EXPECT_EQ(prefs->saves, prefs->writes);
}

TEST_F(StorageTest, FlagsOnAFreshInstall) {
    EXPECT_TRUE(Storage::SoundsEnabled());
    EXPECT_TRUE(Storage::VibroEnabled());
    EXPECT_FALSE(Storage::LicenseAgreementWasShown());
}

TEST_F(StorageTest, FlagEventsComeAfterTheValueIsStoredEvenWhenUnchanged) {
    std::vector<std::pair<bool, bool>> sounds;  // (argument, stored value at the call)
    int vibro = 0;
    // The handler reads the store during the call. The third pair proves the order: if the event
    // came before the write, the store would still hold 0 and the pair would be {true, false}.
    Storage::OnSoundEnableChanged->Subscribe(
        [&](bool v) { sounds.emplace_back(v, engine::Prefs().GetInt(Storage::SoundsEnabledKey) == 1); });
    Storage::OnVibroEnableChanged->Subscribe([&](bool) { ++vibro; });

    Storage::SetSoundsEnabled(false);
    Storage::SetSoundsEnabled(false);
    Storage::SetSoundsEnabled(true);
    EXPECT_EQ(sounds, (std::vector<std::pair<bool, bool>>{{false, false}, {false, false}, {true, true}}));
    EXPECT_EQ(vibro, 0);
    EXPECT_EQ(prefs->saves, 3);

    Storage::SetVibroEnabled(false);
    EXPECT_EQ(vibro, 1);
    EXPECT_FALSE(Storage::VibroEnabled());
    EXPECT_EQ(prefs->GetInt("VibroEnabled", -1), -1);  // the game's switch is another key
}

TEST_F(StorageTest, ANewProcessStartsWithoutFlagHandlers) {
    int calls = 0;
    Storage::OnSoundEnableChanged->Subscribe([&](bool) { ++calls; });
    engine::ProcessState::ResetAll();
    Storage::SetSoundsEnabled(true);
    EXPECT_EQ(calls, 0);
}

// Clear also removes keys that were not written through Storage, and the sounds flag then falls
// back to its default, true.
TEST_F(StorageTest, ClearRemovesEveryKey) {
    Storage::SetInt("PlayerMoney", 500);
    Storage::SetSoundsEnabled(false);
    prefs->SetString("user_stones", "0,1");
    Storage::Clear();
    EXPECT_TRUE(prefs->Values().empty());
    EXPECT_TRUE(Storage::SoundsEnabled());
}

}  // namespace
