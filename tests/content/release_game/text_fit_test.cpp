// Every text of every screen fits its box: each label of the game screen and
// the showcase is laid out with every text it can show (each localization
// key in every language the game ships, with sample numbers where the game
// adds them, and each counted text with counts that take every form)
// at a portrait phone, a tall phone and a landscape window. A failure names
// the key, the label, the screen, the language and the window.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/loading/loading_screen.h"
#include "content/release_game/release_game.h"
#include "content/showcase/showcase.h"
#include "flow/loading.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/memory_prefs.h"
#include "platform/platform.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "shops/shop_window.h"
#include "ui/localization_components.h"
#include "ui/localization_manager.h"
#include "ui/plural_rules.h"

namespace {

using engine::Rect;
using engine::Vector2;

// Texts the game's code writes on labels of the game screen: a key (or a
// literal when the key is empty), then what the code appends.
struct CodeText {
    const char* label;
    const char* key;
    const char* suffix;
};
const CodeText kCodeTexts[] = {
    {"GameUI/Header", "order", " 9999"},
    {"GameUI/Header", "order", "#9999"},
    {"GameUI/Header", "cut", ""},
    {"GameUI/Header", "polish", ""},
    {"GameUI/Header", "melt", ""},
    {"GameUI/Header", "melt_title", ""},  // the melting screen's own title
    {"GameUI/Header", "insert", ""},
    {"GameUI/OrderUI/TapPanel/OrderNumber", "order", " 9999"},
    {"GameUI/GreatTextImage/GreatText", "wow_text_0", ""},
    {"GameUI/GreatTextImage/GreatText", "wow_text_1", ""},
    {"GameUI/GreatTextImage/GreatText", "wow_text_2", ""},
    {"GameUI/GreatTextImage/GreatText", "wow_text_3", ""},
    {"GameUI/FinalUI/ResultPanel/FinalText", "amazing", ""},
    {"GameUI/FinalUI/ResultPanel/FinalText", "no_good", ""},
    {"GameUI/Popups/OrderCompletedPopup/Panel/Title", "order", " 9999"},
    {"GameUI/Popups/NewDecorPopup/Panel/Level", "", "9999 "},
    {"GameUI/Popups/NewDecorPopup/Panel/Level", "level", ""},
    {"GameUI/SharpUI/CutProgressText", "", "100%"},
    {"GameUI/PolishUI/PolishProgressText", "", "100%"},
    {"GameUI/SellUI/QualityPanel/ColorQuality/Money", "", "100%"},
    {"GameUI/SellUI/QualityPanel/MoneyText", "", "9999"},
    {"GameUI/SellUI/QualityPanel/TakeCashButton/Text", "", "9999"},
    {"GameUI/FinalUI/ResultPanel/MoneyValue", "", "+9999"},
    {"GameUI/TopBar/Coins/Amount", "", "99999"},
    {"GameUI/MoneyBar/StepMoney", "", "999"},
    {"GameUI/MoneyBar/NewMoney/Text", "", "+ 999"},
    {"GameUI/Popups/OrderCompletedPopup/Panel/ToolBar/Percent", "", "100%"},
};
// Counted texts the code writes, each shown with counts that take every
// form of every shipped language (one, few and many in one and two digits).
struct CountedText {
    const char* label;
    const char* key;
};
const CountedText kCountedTexts[] = {
    {"GameUI/Popups/ChestPopup/Panel/Buttons/GetKeysButton/Text", "chest_more_keys"},
    {"GameUI/DecorationUI/NextGemText/Text", "complex_next_stone"},
};
const long long kSampleCounts[] = {1, 2, 3, 4, 5, 21, 22, 25};
// Contour names land on the cut step's figure label.
constexpr const char* kFigureLabel = "GameUI/SharpUI/OuterFigureName";
// Keys no screen shows yet.
const std::set<std::string> kKeysOfNoScreenYet = {};

struct Window {
    int width, height;
};
const Window kWindows[] = {{720, 1280}, {1080, 1920}, {1280, 720}};
// Every language the game ships, with its table.
struct Language {
    const char* name;
    const char* table;
};
void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }
const Language kLanguages[] = {
    {"English", "en.json"},    {"Russian", "ru.json"},   {"Ukrainian", "uk.json"},  {"German", "de.json"},
    {"French", "fr.json"},     {"Spanish", "es.json"},   {"Portuguese", "pt_br.json"}, {"Italian", "it.json"},
    {"Turkish", "tr.json"},    {"Polish", "pl.json"},    {"Japanese", "ja.json"},   {"ChineseSimplified", "zh_hans.json"},
};

std::vector<std::string> TableKeys(const std::string& file) {
    std::ifstream in(std::string(JEWELRY_CONTENT_DATA) + "/localization/" + file);
    std::vector<std::string> keys;
    const nlohmann::json table = nlohmann::json::parse(in);  // kept: the loop runs over a part of it
    for (const auto& item : table["items"]) keys.push_back(item["key"].get<std::string>());
    return keys;
}

std::string PathOf(const engine::GameObject& o) {
    std::string path = o.name;
    for (engine::Transform* p = o.transform().parent(); p; p = p->parent()) path = p->gameObject().name + "/" + path;
    return path;
}

// The label at `path`, active or not.
ui::Text* LabelAt(engine::Engine& e, const std::string& path) {
    for (ui::Text* label : e.FindObjectsOfType<ui::Text>(true))
        if (PathOf(label->gameObject()) == path) return label;
    return nullptr;
}

Rect ScreenBounds(const ui::RectTransform& rt, Rect local) {
    const auto c = ui::MapRect(rt.localToScreen(), local);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& v : c) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Inside(Rect inner, Rect outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

std::string Describe(Rect r) {
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return s.str();
}

bool IsCjk(char32_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

// Characters a Japanese or Chinese line must not start with (closing
// punctuation, the long-vowel mark, small kana).
bool NoLineStart(char32_t c) {
    static const std::u32string kClosers = U"、。，．！？）」』】〕ー・：；ぁぃぅぇぉっゃゅょァィゥェォッャュョ!?)";
    return kClosers.find(c) != std::u32string::npos;
}

// A line may start only after a space, a newline, a dash or a zero-width
// space, or between two characters of Chinese or Japanese (where words are
// not separated) unless the second must not begin a line: anything else
// splits a word.
bool BreaksAWord(const std::u32string& s, std::size_t lineStart) {
    const char32_t before = s[lineStart - 1];
    const char32_t after = lineStart < s.size() ? s[lineStart] : U' ';
    if (before == U' ' || before == U'\t' || before == U'\n' || before == U'-' || before == U'\u2013' ||
        before == U'\u2014' || before == U'\u200B')
        return false;
    return !((IsCjk(before) || IsCjk(after)) && !NoLineStart(after));
}

// Problems of one label showing `text`; empty when it fits.
std::string Check(ui::Text& label, const std::string& text, Rect window) {
    label.text = text;
    const std::shared_ptr<ui::Font> font = label.ResolvedFont();
    if (!font || !font->valid()) return "no font";
    ui::RectTransform* rt = label.rectTransform();
    if (!rt) return "no rect transform";
    const Rect rect = rt->rect();
    const std::u32string s = ui::DecodeUtf8(text);
    const ui::TextLayoutResult r = ui::LayoutText(*font, s, label.LayoutInput(rect));
    std::string problems;
    if (!r.complete) problems += " cut short (ellipsis or lines dropped);";
    for (std::size_t i = 1; i < r.lines.size(); ++i)
        if (BreaksAWord(s, r.lines[i].begin)) problems += " a word broken at line " + std::to_string(i + 1) + ";";
    if (r.lines.empty()) return problems;
    if (!Inside(r.bounds, rect, 1.0f))
        problems += " leaves its rect " + Describe(rect) + " with " + Describe(r.bounds) + ";";
    // The window and the nearest box drawn behind it (button, pill, badge,
    // card) hold the text when they hold the label's rect; a label placed
    // beside its box (a bar's percent) or off screen until it slides in is
    // held by its rect alone.
    const Rect screen = ScreenBounds(*rt, r.bounds);
    const Rect labelScreen = ScreenBounds(*rt, rect);
    if (Inside(labelScreen, window, 1.0f) && !Inside(screen, window, 1.0f))
        problems += " leaves the window at " + Describe(screen) + ";";
    for (engine::Transform* p = label.transform().parent(); p; p = p->parent()) {
        auto* box = p->gameObject().GetComponent<ui::Image>();
        auto* boxRect = p->gameObject().GetComponent<ui::RectTransform>();
        if (!box || !boxRect) continue;
        const Rect boxScreen = ScreenBounds(*boxRect, boxRect->rect());
        if (Inside(labelScreen, boxScreen, 1.5f) && !Inside(screen, boxScreen, 1.5f))
            problems += " leaves its box " + PathOf(p->gameObject()) + " " + Describe(boxScreen) + " with " +
                        Describe(screen) + ";";
        break;
    }
    return problems;
}

class TextFit : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override { previous_ = engine::Resources::folder(); }
    void TearDown() override {
        e_.reset();
        engine::ProcessState::ResetAll();
        engine::Device::Reset();
        engine::Resources::SetFolder(previous_);
    }
    engine::Engine& Open(const char* screen, const char* language, Window w) {
        e_.reset();
        engine::ProcessState::ResetAll();
        engine::Platform::Current().prefs = std::make_unique<engine::MemoryPreferences>();
        engine::Device::SetSystemLanguage(language);
        engine::Resources::SetFolder(JEWELRY_CONTENT_DATA);
        e_ = std::make_unique<engine::Engine>();
        e_->screen().width = w.width;
        e_->screen().height = w.height;
        content::RegisterReleaseGame(*e_);
        content::RegisterShowcase(*e_);
        content::RegisterLoadingScreen(*e_);
        e_->LoadScreen(screen);
        e_->Step(1.0f / 60.0f);
        return *e_;
    }

private:
    std::unique_ptr<engine::Engine> e_;
    std::filesystem::path previous_;
};

TEST_P(TextFit, EveryKeyFitsEveryLabelItIsShownOn) {
    std::set<std::string> shown;
    std::vector<std::string> failures;
    {
        const char* language = GetParam().name;
        for (const Window& w : kWindows) {
            engine::Engine& e = Open(content::kGameScreen, language, w);
            const Rect window{0, 0, static_cast<float>(w.width), static_cast<float>(w.height)};
            const std::string size = std::to_string(w.width) + "x" + std::to_string(w.height);
            std::string where = std::string(" on ") + content::kGameScreen + ", " + language + ", " + size;
            auto check = [&](ui::Text& label, const std::string& key, const std::string& text) {
                const std::string original = label.text;
                const std::string problems = Check(label, text, window);
                label.text = original;
                if (!problems.empty())
                    failures.push_back("key \"" + key + "\" (\"" + text + "\") at " + PathOf(label.gameObject()) +
                                       where + ":" + problems);
            };
            // Labels that carry their key: on the game screen, then with
            // the shop window open over it (its window and tiles are made
            // when it opens).
            auto checkLocalized = [&](engine::Engine& screen) {
                for (auto* localized : screen.FindObjectsOfType<BaseModule::LocalizedText>(true)) {
                    auto* label = localized->GetComponent<ui::Text>();
                    if (!label || !BaseModule::LocalizationManager::HasLocalizedValue(localized->key)) continue;
                    const std::string original = label->text;
                    localized->SetText(localized->key);
                    const std::string text = label->text;
                    label->text = original;
                    shown.insert(localized->key);
                    check(*label, localized->key, text);
                }
            };
            checkLocalized(e);
            auto shops = e.FindObjectsOfType<ShopScreen>(true);
            ASSERT_EQ(shops.size(), 1u);
            shops[0]->gameObject().SetActive(true);
            for (int frame = 0; frame < 3; ++frame) e.Step(1.0f / 60.0f);
            checkLocalized(e);
            shops[0]->gameObject().SetActive(false);
            // Texts the code writes.
            for (const CodeText& c : kCodeTexts) {
                ui::Text* label = LabelAt(e, c.label);
                ASSERT_NE(label, nullptr) << c.label;
                std::string text = *c.key ? BaseModule::LocalizationManager::GetLocalizedValue(c.key) : "";
                if (std::string(c.key) == "level") text = "9999 " + text;
                else text += c.suffix;
                if (*c.key) shown.insert(c.key);
                check(*label, *c.key ? c.key : "(number)", text);
            }
            for (const CountedText& c : kCountedTexts) {
                ui::Text* label = LabelAt(e, c.label);
                ASSERT_NE(label, nullptr) << c.label;
                for (long long n : kSampleCounts) {
                    const std::string form =
                        c.key + std::string(BaseModule::PluralSuffix(BaseModule::PluralCategoryFor(language, n)));
                    const std::string original = label->text;
                    BaseModule::LocalizationManager::SetLocalizedCount(label, c.key, n);  // with the table's font
                    const std::string text = label->text;
                    label->text = original;
                    shown.insert(form);
                    check(*label, form, text);
                }
            }
            for (const std::string& key : TableKeys(GetParam().table)) {
                if (key.rfind("shape_", 0) != 0) continue;
                ui::Text* label = LabelAt(e, kFigureLabel);
                ASSERT_NE(label, nullptr);
                shown.insert(key);
                check(*label, key, BaseModule::LocalizationManager::GetLocalizedValue(key));
            }
            // The loading screen with its privacy-policy panel.
            where = std::string(" on ") + content::kLoadingScreen + ", " + language + ", " + size;
            engine::Engine& loadingScreen = Open(content::kLoadingScreen, language, w);
            checkLocalized(loadingScreen);
            auto loading = loadingScreen.FindObjectsOfType<Loading>(true);
            ASSERT_EQ(loading.size(), 1u);
            ASSERT_TRUE(loading[0]->loadingText && loading[0]->playButtonText && loading[0]->policyText);
            const std::pair<ui::Text*, const char*> loadingTexts[] = {
                {loading[0]->loadingText->GetComponent<ui::Text>(), "loading"},
                {loading[0]->playButtonText.get(), "play_upper_case"},
                {loading[0]->policyText.get(), "policy"},
            };
            for (auto [label, key] : loadingTexts) {
                ASSERT_NE(label, nullptr) << key;
                shown.insert(key);
                check(*label, key, BaseModule::LocalizationManager::GetLocalizedValue(key));
            }
        }
    }
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
    // A key no screen shows is one this test does not check.
    for (const std::string& key : TableKeys(GetParam().table))
        EXPECT_TRUE(shown.count(key) || kKeysOfNoScreenYet.count(key))
            << "key \"" << key << "\" of " << GetParam().table << " is shown by no label this test knows";
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextFit, TheShowcasesLabelsFitTheirBoxes) {
    for (const Window& w : kWindows) {
        engine::Engine& e = Open(content::kShowcaseScreen, "English", w);
        const Rect window{0, 0, static_cast<float>(w.width), static_cast<float>(w.height)};
        for (ui::Text* label : e.FindObjectsOfType<ui::Text>(true)) {
            if (label->text.empty()) continue;
            const std::string problems = Check(*label, label->text, window);
            EXPECT_TRUE(problems.empty()) << "\"" << label->text << "\" at " << PathOf(label->gameObject()) << " on "
                                          << content::kShowcaseScreen << ", " << w.width << "x" << w.height << ":"
                                          << problems;
        }
    }
}

}  // namespace
