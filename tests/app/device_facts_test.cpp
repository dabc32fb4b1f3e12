/*
 * Checks the language name taken from a locale code and the device id kept in a folder between
 * set-ups.
 */
#include "app/device_facts.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/device.h"

namespace app {
namespace {

TEST(DeviceFacts, LanguageNamesFromLocaleCodes) {
    // Case, separator and encoding suffix must not matter. For Chinese the rest of the code
    // decides: plain "zh" is simplified, "zh_TW" and "zh-Hant" are traditional.
    const std::pair<const char*, const char*> cases[] = {
        {"ru", "Russian"},        {"ru_RU.UTF-8", "Russian"}, {"en-GB", "English"},
        {"EN", "English"},        {"xx", "Unknown"},          {"", "Unknown"},
        {"zh_CN.UTF-8", "ChineseSimplified"}, {"zh", "ChineseSimplified"}, {"zh_TW", "ChineseTraditional"},
        {"zh-Hant", "ChineseTraditional"},    {"pt_BR", "Portuguese"},     {"ja_JP.UTF-8", "Japanese"},
    };
    for (auto [locale, name] : cases) EXPECT_EQ(LanguageNameForLocale(locale), name) << locale;
}

TEST(DeviceFacts, DeviceIdIsMadeOnceAndKept) {
    auto folder = std::filesystem::temp_directory_path() / ("device-facts-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    SetUpDeviceFacts(folder);
    std::string first = engine::Device::deviceUniqueIdentifier();
    EXPECT_EQ(first.size(), 32u);
    // A second set-up on the same folder stands in for the next start and must give the same id.
    SetUpDeviceFacts(folder);
    EXPECT_EQ(engine::Device::deviceUniqueIdentifier(), first);

    // Text that is no id must be replaced by a fresh 32-character one, not handed out as the
    // device's id.
    std::ofstream(folder / "device_id") << "not an id\n";
    SetUpDeviceFacts(folder);
    EXPECT_NE(engine::Device::deviceUniqueIdentifier(), first);
    EXPECT_EQ(engine::Device::deviceUniqueIdentifier().size(), 32u);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace app
