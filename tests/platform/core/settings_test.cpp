#include "platform/settings.h"

#include <gtest/gtest.h>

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
        Logger::ClearRecords();
    }
};

TEST_F(SettingsTest, DefaultsApplyUntilTheFileOverridesThem) {
    EXPECT_EQ(Settings::GetString("smtp_host"), "mail.example.org");
    EXPECT_EQ(Settings::GetInt("smtp_port"), 587);
    Settings::LoadJson(R"({"smtp_host": "localhost", "smtp_port": 2525})", "settings.json");
    EXPECT_EQ(Settings::GetString("smtp_host"), "localhost");
    EXPECT_EQ(Settings::GetInt("smtp_port"), 2525);
    EXPECT_TRUE(Logger::Records().empty());
}

TEST_F(SettingsTest, MalformedFileIsAnErrorNamingItAndDefaultsStay) {
    Settings::LoadJson("{ not json", "/data/settings.json");
    EXPECT_TRUE(Logger::Contains(LogLevel::Error, "/data/settings.json"));
    EXPECT_EQ(Settings::GetString("smtp_host"), "mail.example.org");
    Settings::LoadJson("[1, 2]", "/data/settings.json");
    EXPECT_EQ(Logger::Count(LogLevel::Error, "/data/settings.json"), 2);
}

TEST_F(SettingsTest, UnknownKeyWarnsAndSecretsNeverReachTheLog) {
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
    EXPECT_EQ(Settings::GetInt("smtp_port", 25), 25);
    EXPECT_TRUE(Logger::Contains(LogLevel::Error, "smtp_port"));
}

}  // namespace
}  // namespace engine
