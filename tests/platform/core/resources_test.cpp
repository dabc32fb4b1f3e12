/*
 * Checks how resource names map to files, using a real temporary folder that is filled before each
 * test and removed after it. The folder setting and the log are shared by the process, so setup
 * clears the log and teardown restores the default folder.
 */
#include "platform/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/log.h"

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Logger::ClearRecords();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() / ("resources_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "Ads");
        std::ofstream(folder / "Ads" / "config.json") << "{\"a\":1}";
        std::ofstream(folder / "notes.txt") << "plain";
        std::ofstream(folder / "raw") << "";
        engine::Resources::SetFolder(folder);
    }
    void TearDown() override {
        engine::Resources::SetFolder(engine::Resources::DefaultFolder);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(ResourcesTest, NamesResolveWithoutTheirExtension) {
    EXPECT_EQ(engine::Resources::LoadText("Ads/config"), "{\"a\":1}");
    EXPECT_EQ(engine::Resources::LoadText("notes"), "plain");
    // An empty file loads as empty text, which is not a failure: the log must stay empty.
    EXPECT_EQ(engine::Resources::LoadText("raw"), "");
    EXPECT_TRUE(engine::Resources::Exists("Ads/config"));
    EXPECT_FALSE(engine::Resources::Exists("Ads/other"));
    EXPECT_TRUE(engine::Logger::Records().empty());
}

TEST_F(ResourcesTest, MissingAndUnsafeNamesAreErrors) {
    for (const char* name : {"Ads/other", "", "../etc/passwd", "Ads/../../x", "/etc/hostname", "Ads"}) {
        engine::Logger::ClearRecords();
        EXPECT_FALSE(engine::Resources::LoadText(name)) << name;
        // Counted before Exists is called, so the single error comes from LoadText.
        EXPECT_EQ(engine::Logger::Count(engine::LogLevel::Error, "Resources: "), 1) << name;
        EXPECT_FALSE(engine::Resources::Exists(name)) << name;
    }
}

}  // namespace
