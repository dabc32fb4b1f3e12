// The tables the game ships: every language the game screen lists carries
// every key the game's code asks for, the same keys as English, the same
// placeholders, values that can be filled, and only characters its font draws;
// a counted text shows the word its language uses for each count.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/ui_system.h"
#include "platform/ui_text.h"
#include "ui/localization_format.h"
#include "ui/localization_manager.h"
#include "ui/plural_rules.h"

#include "localization_fixture.h"

namespace {

// Add a key here when code starts to ask for it. Counted texts are written the way FoldCountedKeys
// names them, with " (counted)" after the base key, so that they match its result directly.
const std::set<std::string> kCodeKeys = {"loading", "play_upper_case", "policy", "order", "cut", "polish", "melt",
                                         "insert", "wow_text_0", "wow_text_1", "wow_text_2", "wow_text_3",
                                         "amazing", "no_good", "level",
                                         // counted texts, by their base key
                                         "chest_more_keys (counted)", "complex_next_stone (counted)"};

// Loads one shipped table, checks each entry and returns the keys as written, plural suffixes
// included. It uses EXPECT throughout because the ASSERT macros need a function returning void. A
// table that can't be parsed therefore gives an empty set after its failures are recorded.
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
        // insert reports false in second when the key is already there, which is how a repeated
        // key is caught.
        EXPECT_TRUE(keys.insert(item.key).second) << resource << ": " << item.key << " twice";
        EXPECT_FALSE(item.value.empty()) << resource << ": " << item.key;
        // Every value can be filled with one argument (the praise and level texts take one).
        EXPECT_TRUE(BaseModule::FormatLocalized(item.value, {1})) << resource << ": " << item.key;
    }
    return keys;
}

// Reads the values without any checks, since KeysOf reports on the same tables. An unreadable
// table gives an empty map, and of two entries with one key the first is kept.
std::map<std::string, std::string> ValuesOf(const std::string& resource) {
    engine::Resources::SetFolder(JEWELRY_CONTENT_DATA);
    std::string error;
    auto data = BaseModule::LocalizedData::Parse(engine::Resources::LoadText(resource).value_or(""), error);
    std::map<std::string, std::string> values;
    if (data)
        for (const auto& item : data->items) values.emplace(item.key, item.value);
    return values;
}

// The placeholders ("{0}", "{1}", ...) a template uses.
std::multiset<std::string> PlaceholdersOf(const std::string& value) {
    // A multiset ignores order but keeps repeats: "{0} of {1}" matches "{1}: {0}", as a
    // translation may reorder its words, while "{0} {0}" does not match "{0}".
    std::multiset<std::string> found;
    for (std::size_t open = value.find('{'); open != std::string::npos; open = value.find('{', open + 1)) {
        const std::size_t close = value.find('}', open);
        if (close != std::string::npos) found.insert(value.substr(open, close - open + 1));
    }
    return found;
}

// The tables of the game screen's localization manager, as the screen lists them.
nlohmann::json ListedTables() {
    std::ifstream in(std::string(JEWELRY_CONTENT_DATA) + "/screens/release_game.json");
    // With exceptions turned off, a missing or malformed file gives a discarded value that is
    // neither object nor array. The walk then finds nothing, and the caller gets an empty list.
    const nlohmann::json screen = nlohmann::json::parse(in, nullptr, false);
    nlohmann::json found = nlohmann::json::array();
    // Held in a std::function so that the lambda can call itself by name. The search goes through
    // the whole tree, so the component may sit at any depth of the screen.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
        if (node.is_object()) {
            // value() works only on objects, hence the type check before it. A later match
            // replaces an earlier one.
            if (node.value("component", "") == "LocalizationManager" && node.contains("texts")) found = node["texts"];
            for (const auto& [key, child] : node.items()) walk(child);
        } else if (node.is_array()) {
            for (const auto& child : node) walk(child);
        }
    };
    walk(screen);
    return found;
}

// The table's keys with every counted text's forms folded into its base key
// ("coins_one", "coins_other" -> "coins (counted)"); checks that a counted
// text has exactly the forms `language` needs.
std::set<std::string> FoldCountedKeys(const std::set<std::string>& keys, const std::string& language,
                                      const std::string& file) {
    using BaseModule::PluralCategory;
    // Collects, for each base key, the forms the table has. Keys without a plural suffix go
    // straight to the result.
    std::map<std::string, std::set<PluralCategory>> counted;
    std::set<std::string> folded;
    for (const std::string& key : keys) {
        bool isForm = false;
        for (PluralCategory c : {PluralCategory::One, PluralCategory::Few, PluralCategory::Many, PluralCategory::Other}) {
            const std::string_view suffix = BaseModule::PluralSuffix(c);
            // The size check demands a non-empty base, so a key that is nothing but a suffix, such
            // as "_one", stays a plain key. For "coins_few" the base is "coins" and Few is
            // recorded.
            if (key.size() > suffix.size() && key.ends_with(suffix)) {
                counted[key.substr(0, key.size() - suffix.size())].insert(c);
                isForm = true;
            }
        }
        if (!isForm) folded.insert(key);
    }
    const auto needed = BaseModule::PluralCategoriesOf(language);
    for (const auto& [base, forms] : counted) {
        // Comparing whole sets catches both a form the language needs and lacks, and one it has no
        // use for.
        EXPECT_EQ(forms, std::set<PluralCategory>(needed.begin(), needed.end())) << file << ": forms of " << base;
        // Folding makes tables of different languages comparable: whichever forms each one needs,
        // all come out as the same "coins (counted)". The added words also keep it apart from a
        // plain key "coins".
        folded.insert(base + " (counted)");
    }
    return folded;
}

TEST(ShippedTables, EveryListedLanguageCarriesTheKeysOfEnglish) {
    // English is the yardstick: its folded keys are what each listed table must equal.
    const std::set<std::string> en = FoldCountedKeys(KeysOf("localization/en"), "English", "localization/en");
    // Checking the code's keys against English alone is enough, because the loop below holds the
    // other tables to the same set.
    for (const auto& key : kCodeKeys) EXPECT_TRUE(en.count(key)) << "en: " << key;
    const auto english = ValuesOf("localization/en");

    const nlohmann::json tables = ListedTables();
    // Stops the test if the screen could not be read or the component was not found; the loop
    // would otherwise pass without comparing anything.
    ASSERT_GE(tables.size(), 12u);
    for (const auto& table : tables) {
        const std::string file = table.value("file", "");
        // The first language listed for a table decides which plural forms it must have. The
        // "languages" entry has to be present, though it may be empty.
        const std::string language = table["languages"].empty() ? "" : table["languages"][0].get<std::string>();
        EXPECT_EQ(FoldCountedKeys(KeysOf(file.c_str()), language, file), en) << file;
        const auto values = ValuesOf(file);
        for (const auto& [key, value] : values) {
            auto it = english.find(key);
            // These are the raw keys, not the folded ones, so a form English does without, such as
            // "_few", has no partner to compare with and is passed over.
            if (it != english.end()) {
                EXPECT_EQ(PlaceholdersOf(value), PlaceholdersOf(it->second)) << file << ": " << key;
            }
        }
    }
    // The folder is set through a static call and would otherwise stay in force for tests that run
    // later in this process.
    engine::Resources::SetFolder(engine::Resources::DefaultFolder);
}

TEST(ShippedTables, EveryCharacterOfATableHasAGlyphInItsFonts) {
    engine::Engine e;
    ui::UISystem& system = e.GetService<ui::UISystem>();
    for (const auto& table : ListedTables()) {
        const std::string file = table.value("file", "");
        std::vector<std::string> fonts;
        for (const char* field : {"fontName", "boldFontName"})
            if (table.contains(field)) fonts.push_back(table[field]);
        // The defaults come in only when the table names neither font; one that names a single
        // font is checked against that one alone.
        if (fonts.empty()) fonts = {system.defaultFontName, system.defaultBoldFontName};
        for (const std::string& name : fonts) {
            std::shared_ptr<ui::Font> font = system.GetFont(name);
            ASSERT_TRUE(font && font->valid()) << file << ": " << name;
            // A set lists each missing character once, however many values use it. Spaces and line
            // breaks are exempt from the glyph check.
            std::set<char32_t> missing;
            for (const auto& [key, value] : ValuesOf(file))
                for (char32_t c : ui::DecodeUtf8(value))
                    if (c != U' ' && c != U'\n' && !font->HasGlyph(c)) missing.insert(c);
            std::string shown;
            for (char32_t c : missing) shown += " U+" + std::to_string(static_cast<unsigned>(c));
            EXPECT_TRUE(missing.empty()) << file << " in " << name << " lacks" << shown;
        }
    }
    engine::Resources::SetFolder(engine::Resources::DefaultFolder);
}

// A label counting keys, shown one count after another: each count shows
// its language's word (Russian, Ukrainian and Polish have three, and tell 1
// from 21 differently), never the word of the count before it.
using ShippedCountedTexts = localization_test::Localization;
using BaseModule::LocalizationManager;

TEST_F(ShippedCountedTexts, EachCountShowsItsLanguagesWord) {
    // Picked to part the rules: 0 divides French from English, 11 and 111 are exceptions to the
    // last-digit rule, and 21 divides Russian from Polish.
    const long long counts[] = {0, 1, 2, 5, 11, 21, 22, 25, 111};
    struct Row {
        const char *language, *table;
        // Matched to the counts by position, so adding a count means adding a word at the same
        // place in each row.
        std::vector<std::string> words;  // for each count above
    };
    const Row rows[] = {
        {"Russian", "localization/ru",
         {"КЛЮЧЕЙ", "КЛЮЧ", "КЛЮЧА", "КЛЮЧЕЙ", "КЛЮЧЕЙ", "КЛЮЧ", "КЛЮЧА", "КЛЮЧЕЙ", "КЛЮЧЕЙ"}},
        {"Ukrainian", "localization/uk",
         {"КЛЮЧІВ", "КЛЮЧ", "КЛЮЧІ", "КЛЮЧІВ", "КЛЮЧІВ", "КЛЮЧ", "КЛЮЧІ", "КЛЮЧІВ", "КЛЮЧІВ"}},
        {"Polish", "localization/pl",
         {"KLUCZY", "KLUCZ", "KLUCZE", "KLUCZY", "KLUCZY", "KLUCZY", "KLUCZE", "KLUCZY", "KLUCZY"}},
        {"English", "localization/en", {"KEYS", "KEY", "KEYS", "KEYS", "KEYS", "KEYS", "KEYS", "KEYS", "KEYS"}},
        {"French", "localization/fr", {"CLÉ", "CLÉ", "CLÉS", "CLÉS", "CLÉS", "CLÉS", "CLÉS", "CLÉS", "CLÉS"}},
        {"Portuguese", "localization/pt_br",
         {"CHAVE", "CHAVE", "CHAVES", "CHAVES", "CHAVES", "CHAVES", "CHAVES", "CHAVES", "CHAVES"}},
        {"Japanese", "localization/ja", {"カギ", "カギ", "カギ", "カギ", "カギ", "カギ", "カギ", "カギ", "カギ"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        // The framework has already run SetUp before the body, so each row first takes that down
        // and then starts afresh. The last SetUp is paired with the framework's own TearDown.
        TearDown();
        SetUp();
        // Points the manager at the shipped tables, as this test writes none of its own.
        engine::Resources::SetFolder(JEWELRY_CONTENT_DATA);
        engine::Device::SetSystemLanguage(row.language);
        MakeManager({{{row.language}, row.table, nullptr, "", ""}});
        ui::Text& label = MakeLabel("scene text");
        for (std::size_t i = 0; i < std::size(counts); ++i) {
            // For Russian at index 5 the count is 21 and the word "КЛЮЧ", so the text must be "+21
            // КЛЮЧ".
            const std::string expected = "+" + std::to_string(counts[i]) + " " + row.words[i];
            LocalizationManager::SetLocalizedCount(&label, "chest_more_keys", counts[i]);
            EXPECT_EQ(label.text, expected) << counts[i] << " shows \"" << label.text << "\"";
            // The getter and the label must agree for each count, so neither path can pick its
            // form differently.
            EXPECT_EQ(LocalizationManager::GetLocalizedCount("chest_more_keys", counts[i]), expected) << counts[i];
        }
    }
}

}  // namespace
