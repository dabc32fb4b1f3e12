// The plural forms each shipped language picks for a count, and the manager
// choosing a table's form by them.
#include "ui/plural_rules.h"

#include <gtest/gtest.h>

#include <limits>

#include "localization_fixture.h"

namespace {

using BaseModule::PluralCategory;
using BaseModule::PluralCategoryFor;

// Each row is checked on its own, so the table can grow by a line. The rows cluster around the
// counts where a rule based on the last digit alone would go wrong.
TEST(PluralRules, FormsByLanguageAndCount) {
    using C = PluralCategory;
    struct Case {
        const char* language;
        long long count;
        C form;
    };
    // The Slavic rows turn on the last two digits: Russian 21 ends in 1 and is One, but 11 and 111
    // end in 11 and are Many. Polish keeps One for 1 itself, so 21 is Many. The sign is ignored,
    // as Russian -1 shows, and the smallest long long, which has no positive counterpart, must
    // still be classed: it ends in 08, hence Many. A language without a rule of its own, like
    // Klingon, still gets One for 1.
    const Case cases[] = {
        {"English", 0, C::Other},    {"English", 1, C::One},     {"English", 2, C::Other},  {"English", 21, C::Other},
        {"German", 1, C::One},       {"Turkish", 5, C::Other},   {"French", 0, C::One},     {"French", 1, C::One},
        {"French", 2, C::Other},     {"Portuguese", 0, C::One},  {"Portuguese", 10, C::Other},
        {"Russian", 1, C::One},      {"Russian", 2, C::Few},     {"Russian", 4, C::Few},    {"Russian", 5, C::Many},
        {"Russian", 11, C::Many},    {"Russian", 12, C::Many},   {"Russian", 14, C::Many},  {"Russian", 21, C::One},
        {"Russian", 22, C::Few},     {"Russian", 111, C::Many},  {"Russian", 0, C::Many},   {"Russian", -1, C::One},
        {"Ukrainian", 3, C::Few},    {"Ukrainian", 101, C::One}, {"Polish", 1, C::One},     {"Polish", 21, C::Many},
        {"Polish", 22, C::Few},      {"Polish", 12, C::Many},    {"Polish", 0, C::Many},    {"Japanese", 1, C::Other},
        {"ChineseSimplified", 2, C::Other},                      {"Klingon", 1, C::One},
        {"Russian", std::numeric_limits<long long>::min(), C::Many},
    };
    // The language and count go into the failure message because every row fails at the same
    // source line.
    for (const Case& c : cases)
        EXPECT_EQ(PluralCategoryFor(c.language, c.count), c.form) << c.language << " " << c.count;
}

using localization_test::Localization;
using BaseModule::LocalizationManager;

TEST_F(Localization, CountedTextsTakeTheFormOfTheCount) {
    engine::Device::SetSystemLanguage("Russian");
    // There is deliberately no "coins_other" here, so a wrong category for "coins" cannot be
    // hidden by the fallback to that form.
    Write("localization/ru", R"({"items":[
        {"key":"coins_one","value":"{0} монета"},{"key":"coins_few","value":"{0} монеты"},
        {"key":"coins_many","value":"{0} монет"},{"key":"orders_other","value":"заказов: {0}"},
        {"key":"keys","value":"ключи: {0}"}]})");
    MakeManager({{{"Russian"}, "localization/ru", nullptr, "", ""}});
    EXPECT_EQ(LocalizationManager::GetLocalizedCount("coins", 1), "1 монета");
    EXPECT_EQ(LocalizationManager::GetLocalizedCount("coins", 3), "3 монеты");
    EXPECT_EQ(LocalizationManager::GetLocalizedCount("coins", 11), "11 монет");
    EXPECT_EQ(LocalizationManager::GetLocalizedCount("coins", 21), "21 монета");
    // A table without the needed form falls back to "_other", then to the plain key.
    EXPECT_EQ(LocalizationManager::GetLocalizedCount("orders", 2), "заказов: 2");
    // In Russian 5 is Many, but the table has neither "keys_many" nor "keys_other", so the lookup
    // ends at "keys" itself.
    EXPECT_EQ(LocalizationManager::GetLocalizedCount("keys", 5), "ключи: 5");

    // The label takes the same route as the getter: 5 is Many, so "coins_many" is filled and
    // replaces the scene text.
    ui::Text& label = MakeLabel("scene text");
    LocalizationManager::SetLocalizedCount(&label, "coins", 5);
    EXPECT_EQ(label.text, "5 монет");
}

// The device asks for Russian but the manager has an English table only. The form must follow the
// language of the table in use: Russian rules would make 21 One and give "21 coin".
TEST_F(Localization, FallbackTableCountsByTheFallbackLanguage) {
    engine::Device::SetSystemLanguage("Russian");
    Write("localization/en", R"({"items":[{"key":"coins_one","value":"{0} coin"},{"key":"coins_other","value":"{0} coins"}]})");
    MakeManager({{{"English"}, "localization/en", nullptr, "", ""}});
    EXPECT_EQ(LocalizationManager::GetLocalizedCount("coins", 1), "1 coin");
    EXPECT_EQ(LocalizationManager::GetLocalizedCount("coins", 21), "21 coins") << "21 is singular in Russian only";
}

}  // namespace
