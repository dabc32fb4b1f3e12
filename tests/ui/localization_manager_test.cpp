/*
 * Checks the localization manager from the choice of a table to the filling of labels. A test sets
 * the system language, writes JSON tables and then makes a manager, which loads a table as it
 * wakes; the static calls afterwards go through that one instance. When a lookup fails, a label
 * keeps its text, while GetLocalizedValue answers with a "not found" text, or with an empty string
 * if there is no manager. Problems show up as counted log records.
 */
#include "localization_fixture.h"

namespace localization_test {
namespace {

// ---- which table ----

struct LanguageCase {
    // Also becomes the last part of the test's name, so it may hold letters, digits and
    // underscores but no spaces.
    const char* language;
    const char* order;  // the label after SetLocalizedText(label, "order")
    // 1 when the language has no table and the fallback is used, as for German; otherwise 0.
    int noFileWarnings;
};

// Adds the parameter through WithParamInterface, because Localization already derives from
// ::testing::Test and TestWithParam would bring in that base a second time.
class TableChoice : public Localization, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(TableChoice, SystemLanguagePicksTheTableEnglishWhenItHasNone) {
    const LanguageCase c = GetParam();
    engine::Device::SetSystemLanguage(c.language);
    MakeEnglishAndRussian();
    ui::Text& label = MakeLabel("scene text");
    LocalizationManager::SetLocalizedText(&label, "order");
    EXPECT_EQ(label.text, c.order);
    EXPECT_EQ(Warnings(LocalizationManager::NoFileMessage), c.noFileWarnings);
}

INSTANTIATE_TEST_SUITE_P(Languages, TableChoice,
                         ::testing::Values(LanguageCase{"English", "Order", 0}, LanguageCase{"Russian", "Заказ", 0},
                                           LanguageCase{"German", "Order", 1}),
                         [](const auto& info) { return std::string(info.param.language); });

TEST_F(Localization, LanguageInNoTableLeavesLabelsAsTheyAre) {
    engine::Device::SetSystemLanguage("German");
    Write("localization/ru", R"({"items":[{"key":"order","value":"Заказ"}]})");
    // The default fallback, English, has no table here either, so no table is loaded at all.
    MakeManager({{{"Russian"}, "localization/ru", nullptr, "", ""}});
    EXPECT_EQ(Warnings(LocalizationManager::NoFileMessage), 1);

    ui::Text& label = MakeLabel("scene text");
    LocalizationManager::SetLocalizedText(&label, "order");
    EXPECT_EQ(label.text, "scene text");
    EXPECT_FALSE(LocalizationManager::HasLocalizedValue("order"));
    // The arguments are listed in the answer, so the text still shows what the caller passed.
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("order", {5}), "Text with key order not found, args=5");
    EXPECT_EQ(LocalizationManager::LocalizedFont(), nullptr);
}

// ---- filling labels ----

TEST_F(Localization, NamedTableFontsGoByTheLabelsStyle) {
    engine::Device::SetSystemLanguage("Japanese");
    Write("localization/ja", R"({"items":[{"key":"order","value":"注文"}]})");
    LocalizationManager::LocalizationFile japanese{{"Japanese"}, "localization/ja", nullptr, "", ""};
    // The table's font object is null and the fonts are given by name instead, one for plain and
    // one for bold labels.
    japanese.fontName = "Plain#0";
    japanese.boldFontName = "Heavy#0";
    MakeManager({japanese});

    ui::Text& plain = MakeLabel("scene text");
    ui::Text& bold = MakeLabel("scene text");
    bold.fontStyle = ui::FontStyle::Bold;
    // Gives this label a font object in advance, so the null checked at the end shows that filling
    // the label cleared it.
    bold.font = ui::Font::Load("/nonexistent/font.ttf", "SceneFont");
    LocalizationManager::SetLocalizedText(&plain, "order");
    LocalizationManager::SetLocalizedText(&bold, "order");
    EXPECT_EQ(plain.text, "注文");
    EXPECT_EQ(plain.fontName, "Plain#0");
    EXPECT_EQ(bold.fontName, "Heavy#0");
    EXPECT_EQ(bold.font, nullptr) << "the scene's font would hide the named one";
}

TEST_F(Localization, MissingKeyLeavesTheLabelAsItWas) {
    MakeEnglishAndRussian();
    ui::Text& label = MakeLabel("scene text");
    LocalizationManager::SetLocalizedText(&label, "no_such_key", {1, "two"});
    EXPECT_EQ(label.text, "scene text");
    EXPECT_EQ(label.font, nullptr);
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("no_such_key", {1, "two"}),
              "Text with key no_such_key not found, args=1,two");
    // A missing key is an ordinary outcome and logs no exception, unlike a template that cannot be
    // filled.
    EXPECT_EQ(Errors("Localization exception"), 0);
}

TEST_F(Localization, TemplatesAreFilledWithTheArguments) {
    engine::Device::SetSystemLanguage("Russian");
    MakeEnglishAndRussian();
    ui::Text& label = MakeLabel("");
    LocalizationManager::SetLocalizedText(&label, "level", {12});
    EXPECT_EQ(label.text, "Уровень 12");
    EXPECT_EQ(label.font, russianFont);  // the table's font comes with it
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("level", {3}), "Уровень 3");
    EXPECT_TRUE(LocalizationManager::HasLocalizedValue("order"));
}

// A placeholder without a value is an error; the label stays, the value
// lookup answers with the "not found" text.
TEST_F(Localization, TemplateThatCannotBeFilledLeavesTheLabel) {
    MakeEnglishAndRussian();
    ui::Text& label = MakeLabel("scene text");
    // "Level {0}" needs one argument and gets none.
    LocalizationManager::SetLocalizedText(&label, "level");
    EXPECT_EQ(label.text, "scene text");
    EXPECT_EQ(Errors("Localization exception level, values="), 1);
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("level"), "Text with key level not found, args=");
    // The value lookup fails on the same template and logs again, so the count goes from 1 to 2.
    EXPECT_EQ(Errors("Localization exception level, values="), 2);
}

TEST_F(Localization, WithoutAManagerNothingIsFilled) {
    ui::Text& label = MakeLabel("scene text");
    LocalizationManager::SetLocalizedText(&label, "order");
    EXPECT_EQ(label.text, "scene text");
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("order"), "");
    EXPECT_FALSE(LocalizationManager::HasLocalizedValue("order"));
    // The three calls above log two warnings between them, so do not expect one for each call.
    EXPECT_EQ(Warnings(LocalizationManager::NotInitedMessage), 2);
    LocalizationManager::SetLocalizedText(nullptr, "order");  // an absent label is skipped
}

// ---- tables ----

TEST_F(Localization, DuplicateKeyKeepsTheFirstValue) {
    // Entries are taken in file order: "Cut" is stored, and "Slice" is dropped with a warning.
    Write("localization/en", R"({"items":[{"key":"cut","value":"Cut"},{"key":"cut","value":"Slice"}]})");
    MakeManager({{{"English"}, "localization/en", nullptr, "", ""}});
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("cut"), "Cut");
    EXPECT_EQ(Warnings("Key cut is already exist"), 1);
}

TEST_F(Localization, BrokenTablesAreReportedAndTheGameGoesOn) {
    // The array is cut off, so parsing fails. The manager still exists afterwards, with no
    // entries.
    Write("localization/bad", "{\"items\": [");
    MakeManager({{{"English"}, "localization/bad", nullptr, "", ""}});
    EXPECT_EQ(Errors("not valid JSON"), 1);
    EXPECT_EQ(LocalizationManager::Instance->size(), 0u);

    // Starts over as a new process. Otherwise the first manager would go on serving, and the error
    // counts would add up.
    TearDown();
    SetUp();
    // One good entry and three broken ones: a number as key, a value without a key, and a bare
    // string. The good one is kept, and the broken ones give a single error together.
    Write("localization/en", R"({"items":[{"key":"cut","value":"Cut"},{"key":7},{"value":"x"},"loose"]})");
    MakeManager({{{"English"}, "localization/en", nullptr, "", ""}});
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("cut"), "Cut");
    EXPECT_EQ(LocalizationManager::Instance->size(), 1u);
    EXPECT_EQ(Errors("has no text key and value"), 1);

    TearDown();
    SetUp();
    // Nothing has been written under this name, so the error must name the resource.
    MakeManager({{{"English"}, "localization/missing", nullptr, "", ""}});
    EXPECT_EQ(Errors("no resource \"localization/missing\""), 1);
    EXPECT_EQ(LocalizationManager::Instance->size(), 0u);
}

// ---- one manager per run ----

TEST_F(Localization, FirstManagerServesTheWholeRun) {
    // The screen builds nothing, so whatever is there after loading it has survived the change.
    e->RegisterScreen("Next", [](engine::Engine&) {});
    LocalizationManager& first = MakeEnglishAndRussian();
    Write("localization/other", R"({"items":[{"key":"order","value":"Other"}]})");
    LocalizationManager& second = MakeManager({{{"English"}, "localization/other", nullptr, "", ""}});
    // Taken before the step, while the second manager's object still exists. After the step the
    // Ref reads false, and the plain reference must no longer be used.
    engine::Ref<engine::GameObject> secondObject = &second.gameObject();
    e->Step(0.02f);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(LocalizationManager::Instance.get(), &first);

    // The step that follows lets the screen change happen before the checks.
    e->LoadScreen("Next");
    e->Step(0.02f);
    ASSERT_TRUE(LocalizationManager::Instance);
    // "Order" rather than "Other" shows that the first manager's table is still the one in use.
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("order"), "Order");
}

}  // namespace
}  // namespace localization_test
