// UTF-8, case mapping by language, and label layout.
#include "tests/platform/ui/ui_fixture.h"

namespace uitest {
namespace {

// Checks the string helpers for case and UTF-8 and the way a label lays out its text. The string
// tests call free functions and need no engine; the layout tests go through LabelLayout, which
// puts a label on a canvas and builds a real draw list. They change a field, draw, and then read
// the line count or the quads, so a count is read after the draw that follows the change.
struct CaseRow {
    const char* input;
    const char* language;
    const char* upper;
    const char* lower;
};

TEST(TextCase, UpperAndLowerFollowTheLanguage) {
    const CaseRow rows[] = {
        {"play", "", "PLAY", "play"},
        {"Играть дальше", "Russian", "ИГРАТЬ ДАЛЬШЕ", "играть дальше"},
        {"ёжик", "ru", "ЁЖИК", "ёжик"},
        {"Українська їжа ґ є", "Ukrainian", "УКРАЇНСЬКА ЇЖА Ґ Є", "українська їжа ґ є"},
        {"çà ß ñ", "French", "ÇÀ ß Ñ", "çà ß ñ"},
        {"istanbul", "Turkish", "İSTANBUL", "istanbul"},
        {"istanbul", "en", "ISTANBUL", "istanbul"},
        {"ąćęłńśźż", "Polish", "ĄĆĘŁŃŚŹŻ", "ąćęłńśźż"},
        {"λόγος", "Greek", "ΛΌΓΟΣ", "λόγοσ"},
        {"42 €!", "", "42 €!", "42 €!"},
    };
    for (const CaseRow& r : rows) {
        SCOPED_TRACE(r.input);
        EXPECT_EQ(ui::ToUpper(r.input, r.language), r.upper);
        // Lowercases the expected upper text, not the input, so the result can differ from where
        // the row began: λόγος becomes ΛΌΓΟΣ and comes back as λόγοσ, without its final sigma.
        EXPECT_EQ(ui::ToLower(r.upper, r.language), r.lower);
    }
    EXPECT_EQ(ui::ToLower("ISPARTA", "tr-TR"), "ısparta");
}

TEST(TextUtf8, MalformedBytesBecomeReplacementCharacters) {
    EXPECT_EQ(ui::DecodeUtf8("aб€😀"), (std::u32string{U'a', U'б', U'€', U'😀'}));
    // The literal is split because a hex escape takes every hex digit after it, and b is one.
    EXPECT_EQ(ui::DecodeUtf8("a\xff" "b"), (std::u32string{U'a', 0xFFFD, U'b'}));
    EXPECT_EQ(ui::DecodeUtf8("\xc0\xaf"), (std::u32string{0xFFFD, 0xFFFD}));  // overlong
    EXPECT_EQ(ui::DecodeUtf8("ok\xd0"), (std::u32string{U'o', U'k', 0xFFFD}));  // cut short
    EXPECT_EQ(ui::EncodeUtf8(ui::DecodeUtf8("Привет 😀")), "Привет 😀");
    std::string s = "дом";
    // Utf8DropLast gives a length in bytes: дом is 6 bytes, and dropping one letter leaves 4.
    s.resize(ui::Utf8DropLast(s));
    EXPECT_EQ(s, "до");
}

class LabelLayout : public UiFixture {
protected:
    ui::Text& MakeLabel(Vector2 size, std::string text, int fontSize) {
        // A second label in the same test joins the first canvas.
        GameObject& canvas = engine.Find("Canvas") ? *engine.Find("Canvas") : MakeCanvas();
        GameObject& o = MakeElement(canvas, "Label", {0.5f, 0.5f}, size);
        auto& label = o.AddComponent<ui::Text>();
        label.text = std::move(text);
        label.fontSize = fontSize;
        return label;
    }
    int Draw() {
        engine::DrawList list;
        ui().BuildDrawList(list);
        return static_cast<int>(list.quads.size());
    }
};

TEST_F(LabelLayout, WrapsAtSpacesAndTruncatesLinesThatDoNotFit) {
    ui::Text& label = MakeLabel({200, 200}, "one two three four five six", 30);
    // 3+3+5+4+4+3 letters; the spaces make no quads, and a lost word would lower the sum.
    EXPECT_EQ(Draw(), 22);  // letters only
    EXPECT_GT(label.lineCount(), 1);
    const int wrapped = label.lineCount();
    // Overflow keeps one line; a short rect keeps only whole lines.
    label.horizontalOverflow = ui::HorizontalWrapMode::Overflow;
    Draw();
    EXPECT_EQ(label.lineCount(), 1);
    label.horizontalOverflow = ui::HorizontalWrapMode::Wrap;
    label.rectTransform()->sizeDelta.y = 40;
    Draw();
    EXPECT_EQ(label.lineCount(), 1);
    EXPECT_LT(Draw(), 22);
    label.verticalOverflow = ui::VerticalWrapMode::Overflow;
    Draw();
    EXPECT_EQ(label.lineCount(), wrapped);
    // Newlines always break.
    label.text = "a\nb\nc";
    Draw();
    EXPECT_EQ(label.lineCount(), 3);
}

TEST_F(LabelLayout, BestFitPicksTheLargestSizeThatFits) {
    ui::Text& label = MakeLabel({300, 60}, "AMAZING RESULT", 40);
    label.resizeTextForBestFit = true;
    label.resizeTextMinSize = 8;
    label.resizeTextMaxSize = 80;
    label.horizontalOverflow = ui::HorizontalWrapMode::Overflow;
    Draw();
    const int fitted = label.usedFontSize();
    EXPECT_GT(fitted, 8);
    EXPECT_LT(fitted, 80);
    // Fixes the size best fit chose, so that the preferred width is measured at that size.
    label.fontSize = fitted;
    label.resizeTextForBestFit = false;
    EXPECT_LE(label.preferredWidth(), 300.5f);
    label.fontSize = fitted + 2;
    // Either limit may be the one that stopped the growth, so passing one of them is enough.
    EXPECT_TRUE(label.preferredWidth() > 300 || label.preferredHeight() > 60);
}

TEST_F(LabelLayout, GlyphsAreRasterisedAtTheScreensPixelSize) {
    SetScreen(1440, 2560);  // scale 2
    ui::Text& label = MakeLabel({400, 100}, "H", 20);
    engine::DrawList list;
    ui().BuildDrawList(list);
    ASSERT_EQ(list.quads.size(), 1u);
    const auto& q = list.quads[0];
    // The quad's height in pixels matches the glyph's height in the atlas.
    float quadPixels = q.corners[2].y - q.corners[0].y;
    // The uv values are fractions of the texture, so the height turns their span into texels.
    float atlasPixels = (q.uv[2].y - q.uv[0].y) * static_cast<float>(q.texture->height());
    EXPECT_NEAR(quadPixels, atlasPixels, 0.01f);
    EXPECT_GT(quadPixels, 20);  // a capital at 20 units is ~29 pixels at scale 2
    (void)label;
}

}  // namespace
}  // namespace uitest
