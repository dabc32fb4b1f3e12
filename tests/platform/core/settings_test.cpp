/*
 * Checks how declared settings take their defaults, how a JSON document overrides them, and how
 * bad input ends up in the log instead of stopping the load. Settings and Logger hold static
 * state, so the fixture puts both into a known state before each test. Most tests then pass text
 * to LoadJson, read values back and look at the records. Reading from disk is a separate step,
 * tested on its own through ReadFile.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/log.h"

namespace engine {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::ResetToDefaults();
        Settings::Declare({"smtp_host", "mail.example.org", false, "mail server"});
        Settings::Declare({"smtp_password", "", true, "mail password"});
        Settings::Declare({"smtp_port", "587", false, "mail port"});
        // Comes last, so that nothing logged during the setup counts in tests that expect an empty
        // log.
        Logger::ClearRecords();
    }
};

TEST_F(SettingsTest, DefaultsApplyUntilTheFileOverridesThem) {
    EXPECT_EQ(Settings::GetString("smtp_host"), "mail.example.org");
    EXPECT_EQ(Settings::GetInt("smtp_port"), 587);
    Settings::LoadJson(R"({"smtp_host": "localhost", "smtp_port": 2525})", "settings.json");
    EXPECT_EQ(Settings::GetString("smtp_host"), "localhost");
    // The default is the string "587" while the file gives a JSON number; GetInt reads both.
    EXPECT_EQ(Settings::GetInt("smtp_port"), 2525);
    EXPECT_TRUE(Logger::Records().empty());
}

TEST_F(SettingsTest, MalformedFileIsAnErrorNamingItAndDefaultsStay) {
    Settings::LoadJson("{ not json", "/data/settings.json");
    EXPECT_TRUE(Logger::Contains(LogLevel::Error, "/data/settings.json"));
    EXPECT_EQ(Settings::GetString("smtp_host"), "mail.example.org");
    // Valid JSON but not an object, so it is refused too and brings the count to two.
    Settings::LoadJson("[1, 2]", "/data/settings.json");
    EXPECT_EQ(Logger::Count(LogLevel::Error, "/data/settings.json"), 2);
}

TEST_F(SettingsTest, UnknownKeyWarnsAndSecretsNeverReachTheLog) {
    // The first key is misspelled on purpose: its value may still be a password, so the warning
    // may name only the key. The second key is known, but its value has the wrong type.
    Settings::LoadJson(R"({"smtp_pasword": "hunter2", "smtp_password": {"nested": "hunter3"}})", "s.json");
    EXPECT_TRUE(Logger::Contains(LogLevel::Warning, "smtp_pasword"));
    EXPECT_TRUE(Logger::Contains(LogLevel::Error, "smtp_password"));
    for (const auto& r : Logger::Records()) {
        EXPECT_EQ(r.message.find("hunter2"), std::string::npos);
        EXPECT_EQ(r.message.find("hunter3"), std::string::npos);
    }
    EXPECT_EQ(Settings::GetString("smtp_password"), "");
}

TEST_F(SettingsTest, BadNumbersFallBack) {
    Settings::LoadJson(R"({"smtp_port": "25x"})", "s.json");
    // The caller's fallback wins over the declared 587. It equals the leading digits of "25x", so
    // the logged error is what shows that the value was rejected.
    EXPECT_EQ(Settings::GetInt("smtp_port", 25), 25);
    EXPECT_TRUE(Logger::Contains(LogLevel::Error, "smtp_port"));
}

// Many bad keys of one kind give the first ten of them and one line that
// counts the rest; the good keys among them are still read.
TEST_F(SettingsTest, RepeatedProblemsOfOneKindAreCappedWithASummary) {
    nlohmann::json doc = nlohmann::json::object();
    for (int i = 0; i < 20000; ++i) doc["unknown_" + std::to_string(i)] = i;
    for (int i = 0; i < 50; ++i) doc["list_" + std::to_string(i)] = nlohmann::json::array();
    doc["smtp_port"] = 2525;
    Settings::LoadJson(doc.dump(), "big.json");
    EXPECT_EQ(Logger::Count(LogLevel::Warning, "big.json: unknown key"), 10);
    // The 50 list keys are unknown as well: 20050 in all, less the 10 listed.
    EXPECT_EQ(Logger::Count(LogLevel::Warning, "big.json: 20040 more unknown keys not listed"), 1);
    EXPECT_EQ(Logger::Count(LogLevel::Error, "must be a string, number or bool"), 10);
    EXPECT_EQ(Logger::Count(LogLevel::Error, "big.json: 40 more keys that are not a string"), 1);
    // Ten lines and one summary for each of the two kinds.
    EXPECT_LE(Logger::Records().size(), 22u);
    EXPECT_EQ(Settings::GetInt("smtp_port"), 2525);
}

TEST_F(SettingsTest, AMissingFileWarnsOnlyWhenAskedTo) {
    const auto missing = std::filesystem::temp_directory_path() / "no-such-dir-7f3a" / "settings.json";
    auto silent = Settings::ReadFile(missing);
    // A missing file is not a failure: the result holds empty text.
    ASSERT_TRUE(silent);
    EXPECT_TRUE(silent->empty());
    EXPECT_TRUE(Logger::Records().empty());
    auto warned = Settings::ReadFile(missing, Settings::IfMissing::Warn);
    ASSERT_TRUE(warned);
    EXPECT_TRUE(warned->empty());
    EXPECT_EQ(Logger::Count(LogLevel::Warning, missing.string() + " does not exist"), 1);
}

}  // namespace
}  // namespace engine
