// Reading the ads configuration and picking ids by the debug switch.
#include "ads/ads_config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "ads/ads_settings.h"
#include "platform/settings.h"

namespace {

using AdsModule::AdsConfig;

// Each Android value differs from its iOS partner, so a mixed-up pick shows in the checks. The
// "comment" key is unknown to the parser and must not make it fail.
const char* kFull = R"({
  "comment": "unknown keys are left alone",
  "tessorAppId": {"androidId": 11, "iosId": 12},
  "tessorToken": {"androidId": "tok-a", "iosId": "tok-i"},
  "mopubAdUnitId": {"androidId": "unit-a", "iosId": "unit-i"},
  "mopubItunesAppId": "store-9",
  "placements": [{"name": "One", "androidId": 1001, "iosId": 2001}, {"name": "Two", "androidId": 1002, "iosId": 2002}],
  "isDebug": false,
  "useAndroidIds": true
})";

TEST(AdsConfigParse, ReadsEveryKeyAndKeepsDefaultsForMissingOnes) {
    auto full = AdsConfig::Parse(kFull);
    ASSERT_TRUE(full) << full.error().message;
    EXPECT_EQ(full->tessorAppId.GetId(), 11);
    EXPECT_EQ(full->tessorToken.iosId, "tok-i");
    EXPECT_EQ(full->mopubAdUnitId.GetId(), "unit-a");
    EXPECT_EQ(full->mopubItunesAppId, "store-9");
    ASSERT_EQ(full->placements.size(), 2u);
    EXPECT_EQ(full->placements[1].name, "Two");
    // GetId gives the Android id here, 1002 and not 2002.
    EXPECT_EQ(full->placements[1].GetId(), 1002);

    // An empty object is a valid configuration: debug is off, Android ids are chosen, there are no
    // placements and the app id is 0.
    auto empty = AdsConfig::Parse("{}");
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->isDebug);
    EXPECT_TRUE(empty->useAndroidIds);
    EXPECT_TRUE(empty->placements.empty());
    EXPECT_EQ(empty->TessorAppId(), 0);
}

TEST(AdsConfigParse, MalformedTextsAreErrorsNamingTheKey) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The expected texts name the full path of the bad value, with the index inside an array: the
    // 7 is the second placement, hence "placements[1]". A quoted "11" is not an integer at all,
    // while 3000000000 is one but exceeds 2147483647, the largest 32-bit int, and gets a message
    // of its own.
    const Case cases[] = {
        {"", "not JSON"},
        {"[1]", "not a JSON object"},
        {R"({"tessorAppId": 5})", "\"tessorAppId\" must be an object"},
        {R"({"tessorAppId": {"androidId": "11"}})", "\"tessorAppId.androidId\" must be an integer"},
        {R"({"tessorAppId": {"androidId": 3000000000}})", "\"tessorAppId.androidId\" must be an int"},
        {R"({"tessorToken": {"iosId": 4}})", "\"tessorToken.iosId\" must be a string"},
        {R"({"isDebug": "yes"})", "\"isDebug\" must be true or false"},
        {R"({"placements": [{"name": "A", "androidId": 1}, 7]})", "\"placements[1]\" must be an object"},
        {R"({"placements": [{"name": 3}]})", "\"placements[0].name\" must be a string"},
    };
    for (const Case& c : cases) {
        auto parsed = AdsConfig::Parse(c.json);
        // Stops the test before error() is read from a parse that succeeded.
        ASSERT_FALSE(parsed) << c.json;
        // Matched as a part of the message, so the parser may put more text around it.
        EXPECT_NE(parsed.error().message.find(c.message), std::string::npos) << parsed.error().message;
    }
}

TEST(AdsConfigIds, IosIdsOnlyWithDebugAndNotAndroidIds) {
    struct Case {
        bool isDebug, useAndroidIds, ios;
    };
    // All four combinations of the two flags. Only the last, debug on and Android ids off, gives
    // iOS values: 12, "tok-i", "unit-i" and 2002.
    const Case cases[] = {
        {false, true, false}, {false, false, false}, {true, true, false}, {true, false, true}};
    for (const Case& c : cases) {
        AdsConfig config = *AdsConfig::Parse(kFull);
        config.isDebug = c.isDebug;
        config.useAndroidIds = c.useAndroidIds;
        SCOPED_TRACE(::testing::Message() << c.isDebug << c.useAndroidIds);
        EXPECT_EQ(config.TessorAppId(), c.ios ? 12 : 11);
        EXPECT_EQ(config.TessorToken(), c.ios ? "tok-i" : "tok-a");
        EXPECT_EQ(config.MopubAdUnitId(), c.ios ? "unit-i" : "unit-a");
        EXPECT_EQ(config.FindPlacementId("Two"), c.ios ? 2002 : 1002);
        EXPECT_EQ(config.FindPlacementId("two"), std::nullopt);  // names are case-sensitive
        EXPECT_EQ(config.placements[0].GetId(), 1001);           // the platform id whatever the switch
    }
}

TEST(AdsConfigResource, TheGameConfigurationParsesAndItsSandboxBlocksAreUniquePerPlacement) {
    // The path is built from the source directory, so the working directory does not matter. If
    // the file cannot be opened the text stays empty, and the parse check below fails.
    std::ifstream file(JEWELRY_SOURCE_DIR "/content/data/Ads/config.json");
    std::stringstream text;
    text << file.rdbuf();
    auto config = AdsConfig::Parse(text.str());
    ASSERT_TRUE(config) << config.error().message;
    std::vector<std::string> names;
    for (const auto& p : config->placements) names.push_back(p.name);
    // Compares number and order as well as spelling, so adding, renaming or moving a placement in
    // the file means changing this list too.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Rewarded_cut_shape_1", "Rewarded_cut_shape_2", "Rewarded_cut_shape_3",
                         "Rewarded_cut_shape_4", "Interstitial_order", "Rewarded_final_claim",
                         "Rewarded_tools_picker", "Rewarded_metal_picker", "Rewarded_new_tool",
                         "Rewarded_new_decoration", "Rewarded_more_keys"}));
    // The two ids of a placement are tied by a fixed offset: an Android id of 1001 needs the iOS
    // id 2001.
    for (const auto& p : config->placements) EXPECT_EQ(p.iosId, p.androidId + 1000) << p.name;
}

}  // namespace

namespace {

TEST(AdsSettingsDeclared, BothKeysAreKnownBeforeAnyFileIsReadAndTheSaltIsSecret) {
    std::map<std::string, bool> secret;
    for (const engine::SettingDef& def : engine::Settings::Known()) secret[def.key] = def.secret;
    // The presence checks must come first: operator[] on a map inserts false for a missing key, so
    // the host's EXPECT_FALSE would pass even if the setting were not declared.
    ASSERT_TRUE(secret.count(AdsModule::AdsSettings::TessorHost));
    ASSERT_TRUE(secret.count(AdsModule::AdsSettings::RequestSalt));
    EXPECT_FALSE(secret[AdsModule::AdsSettings::TessorHost]);
    EXPECT_TRUE(secret[AdsModule::AdsSettings::RequestSalt]);
}

}  // namespace
