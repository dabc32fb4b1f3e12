// The tables the game ships: both languages carry every key the game's code
// asks for, the same keys, and values that can be filled.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/resources.h"
#include "ui/localization_format.h"
#include "ui/localization_manager.h"

namespace {

const std::set<std::string> kCodeKeys = {"loading", "play_upper_case", "policy", "order", "cut", "polish", "melt",
                                         "insert", "wow_text_0", "wow_text_1", "wow_text_2", "wow_text_3",
                                         "amazing", "no_good", "level"};

std::set<std::string> KeysOf(const char* resource) {
    engine::Resources::SetFolder(JEWELRY_CONTENT_DATA);
    auto text = engine::Resources::LoadText(resource);
    EXPECT_TRUE(text) << resource;
    std::string error;
    auto data = BaseModule::LocalizedData::Parse(text.value_or(""), error);
    EXPECT_TRUE(data) << resource;
    EXPECT_EQ(error, "") << resource;
    std::set<std::string> keys;
    if (!data) return keys;
    for (const auto& item : data->items) {
        EXPECT_TRUE(keys.insert(item.key).second) << resource << ": " << item.key << " twice";
        EXPECT_FALSE(item.value.empty()) << resource << ": " << item.key;
        // Every value can be filled with one argument (the praise and level texts take one).
        EXPECT_TRUE(BaseModule::FormatLocalized(item.value, {1})) << resource << ": " << item.key;
    }
    return keys;
}

TEST(ShippedTables, EnglishAndRussianCarryEveryKeyTheCodeUses) {
    const std::set<std::string> en = KeysOf("localization/en");
    const std::set<std::string> ru = KeysOf("localization/ru");
    for (const auto& key : kCodeKeys) {
        EXPECT_TRUE(en.count(key)) << "en: " << key;
        EXPECT_TRUE(ru.count(key)) << "ru: " << key;
    }
    EXPECT_EQ(en, ru);
    engine::Resources::SetFolder(engine::Resources::DefaultFolder);
}

}  // namespace
