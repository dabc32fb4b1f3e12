// Line breaking, shrink to fit and ellipsis of label layouts, measured with
// the real font; and the play column a canvas keeps in wide windows.
#include "tests/platform/ui/ui_fixture.h"

namespace uitest {
namespace {

std::u32string U(const char* utf8) { return ui::DecodeUtf8(utf8); }

// The text of each laid-out line, "…" marking an ellipsis.
std::vector<std::string> Lines(const std::u32string& s, const ui::TextLayoutResult& r) {
    std::vector<std::string> lines;
    for (const auto& l : r.lines)
        lines.push_back(ui::EncodeUtf8(s.substr(l.begin, l.end - l.begin)) + (l.ellipsis ? "…" : ""));
    return lines;
}

class TextLayout : public UiFixture {
protected:
    const ui::Font& Font() {
        font_ = ui().DefaultFont(ui::FontStyle::Bold);
        EXPECT_TRUE(font_ && font_->valid());
        return *font_;
    }
    float Width(const char* utf8, int size) {
        float w = 0;
        for (float line : ui::LineWidths(Font(), U(utf8), static_cast<float>(size), 1e9f)) w = std::max(w, line);
        return w;
    }
    ui::TextLayoutInput Box(float width, float height, int size) {
        ui::TextLayoutInput in;
        in.rect = {-width / 2, -height / 2, width, height};
        in.fontSize = size;
        in.alignment = ui::TextAnchor::MiddleCenter;
        return in;
    }

private:
    std::shared_ptr<ui::Font> font_;
};

TEST(LineBreaks, OnlyWhereTheWritingAllowsIt) {
    struct Row {
        const char* text;
        std::vector<int> starts;  // code points where a line may start
    };
    const Row rows[] = {
        {"ab cd", {3}},
        {"ab   cd", {5}},                  // after the whole run of spaces
        {"Génial !", {}},                  // never before closing punctuation
        {"« oui » non", {8}},              // nor after opening punctuation
        {"well-known", {5}},               // after a dash between letters
        {"-5 and 5-", {3, 7}},             // a minus or a trailing dash is no break
        {"100\u00A0%", {}},                // a no-break space holds
        {"a\u200Bb", {2}},                 // a zero-width space is a break
        {"日本語。", {1, 2}},              // between ideographs, not before 。
        {"ПОЛИРОВАТЬ", {}},
        {"x\ny", {}},                      // a newline ends the line by itself
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const std::vector<bool> breaks = ui::LineBreakOpportunities(U(r.text));
        std::vector<int> starts;
        for (std::size_t i = 0; i < breaks.size(); ++i)
            if (breaks[i]) starts.push_back(static_cast<int>(i));
        EXPECT_EQ(starts, r.starts);
    }
}

TEST_F(TextLayout, WrapsAtSpacesAndNeverInsideAWord) {
    const std::u32string s = U("Or choose another shape");
    ui::TextLayoutInput in = Box(Width("Or choose another", 30) + 1, 200, 30);
    in.truncate = false;
    const ui::TextLayoutResult r = ui::LayoutText(Font(), s, in);
    EXPECT_EQ(Lines(s, r), (std::vector<std::string>{"Or choose another", "shape"}));
    EXPECT_TRUE(r.complete);

    // A word wider than the box is not split: it ends in an ellipsis.
    const std::u32string word = U("ПОЛИРОВАТЬ");
    const ui::TextLayoutResult cut = ui::LayoutText(Font(), word, Box(Width("ПОЛИРОВАТЬ", 48) * 0.7f, 200, 48));
    ASSERT_EQ(cut.lines.size(), 1u);
    EXPECT_TRUE(cut.lines[0].ellipsis);
    EXPECT_FALSE(cut.complete);
    EXPECT_LE(cut.bounds.width, Width("ПОЛИРОВАТЬ", 48) * 0.7f + 0.01f);
    EXPECT_EQ(Lines(word, cut)[0].rfind("ПОЛИР", 0), 0u);

    // "Awesome!" stays whole: no lone "!" on a line of its own.
    const std::u32string praise = U("Awesome!");
    const ui::TextLayoutResult p = ui::LayoutText(Font(), praise, Box(Width("Awesome", 50), 200, 50));
    EXPECT_EQ(p.lines.size(), 1u);
}

TEST_F(TextLayout, BestFitShrinksUntilTheTextFitsThenEllipsizes) {
    const std::u32string s = U("ПОЛИРОВАТЬ");
    const float box = Width("ПОЛИРОВАТЬ", 48) * 0.8f;
    ui::TextLayoutInput in = Box(box, 100, 48);
    in.bestFit = true;
    in.minSize = 20;
    in.maxSize = 48;
    const ui::TextLayoutResult r = ui::LayoutText(Font(), s, in);
    EXPECT_TRUE(r.complete);
    EXPECT_LT(r.size, 48);
    EXPECT_GE(r.size, 20);
    EXPECT_LE(r.bounds.width, box + 0.01f);
    EXPECT_GT(Width("ПОЛИРОВАТЬ", r.size + 1), box) << "the largest size that fits";

    // Below the minimum size the text is cut, never drawn out of the box.
    in.minSize = in.maxSize = 48;
    const ui::TextLayoutResult small = ui::LayoutText(Font(), s, in);
    EXPECT_FALSE(small.complete);
    EXPECT_LE(small.bounds.width, box + 0.01f);

    // Lines that do not fit below are dropped; the last one kept says so.
    const std::u32string many = U("one two three four five six seven");
    ui::TextLayoutInput low = Box(Width("three four", 30) + 1, 40, 30);
    const ui::TextLayoutResult dropped = ui::LayoutText(Font(), many, low);
    ASSERT_EQ(dropped.lines.size(), 1u);
    EXPECT_TRUE(dropped.lines[0].ellipsis);
    EXPECT_LE(dropped.bounds.height, 40.5f);
}

TEST_F(TextLayout, BoundsFollowTheAlignment) {
    const std::u32string s = U("HI");
    ui::TextLayoutInput in = Box(300, 100, 30);
    in.alignment = ui::TextAnchor::UpperLeft;
    const ui::TextLayoutResult left = ui::LayoutText(Font(), s, in);
    EXPECT_FLOAT_EQ(left.bounds.x, -150);
    EXPECT_FLOAT_EQ(left.bounds.y + left.bounds.height, 50);
    in.alignment = ui::TextAnchor::LowerRight;
    const ui::TextLayoutResult right = ui::LayoutText(Font(), s, in);
    EXPECT_NEAR(right.bounds.x + right.bounds.width, 150, 0.01f);
    EXPECT_FLOAT_EQ(right.bounds.y, -50);
}

TEST_F(TextLayout, TheLabelDrawsWhatItsLayoutSays) {
    GameObject& canvas = MakeCanvas();
    GameObject& o = MakeElement(canvas, "Label", {0.5f, 0.5f}, {Width("POLISH", 48) * 0.6f, 80});
    auto& label = o.AddComponent<ui::Text>();
    label.text = "POLISH";
    label.fontStyle = ui::FontStyle::Bold;
    label.fontSize = 48;
    engine::DrawList list;
    ui().BuildDrawList(list);
    ASSERT_NE(label.lastLayout(), nullptr);
    EXPECT_TRUE(label.lastLayout()->lines[0].ellipsis);
    // Letters kept plus the ellipsis, each one quad.
    const auto& line = label.lastLayout()->lines[0];
    EXPECT_EQ(list.quads.size(), line.end - line.begin + 1);
}

TEST_F(TextLayout, AWideScreenGivesTheCanvasACentredPlayColumn) {
    struct Row {
        int width, height;
        Rect area;
    };
    const Row rows[] = {
        {720, 1280, {0, 0, 720, 1280}},
        {1080, 2400, {0, 0, 1080, 2400}},     // narrower than the column: all of it
        {1280, 720, {437.5f, 0, 405, 720}},
        {640, 640, {140, 0, 360, 640}},
    };
    GameObject& canvas = MakeCanvas({720, 1280}, 0.5f);
    auto* scaler = canvas.GetComponent<ui::CanvasScaler>();
    scaler->maxAspect = 720.0f / 1280.0f;
    GameObject& corner = MakeElement(canvas, "Corner", {0, 0}, {100, 100}, {50, 50});
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.width) + "x" + std::to_string(r.height));
        SetScreen(r.width, r.height);
        const Rect area = canvas.GetComponent<ui::Canvas>()->screenArea();
        EXPECT_NEAR(area.x, r.area.x, 0.01f);
        EXPECT_NEAR(area.width, r.area.width, 0.01f);
        EXPECT_NEAR(area.height, r.area.height, 0.01f);
        // The canvas keeps the design's width in units, so its layout is the portrait one.
        if (r.width * 1280 >= r.height * 720) {
            EXPECT_NEAR(canvas.GetComponent<ui::RectTransform>()->rect().width, 720, 0.01f);
        }
        const Rect c = corner.GetComponent<ui::RectTransform>()->screenRect();
        EXPECT_NEAR(c.x, area.x, 0.01f) << "the bottom-left element sits at the column's corner";
    }
    // The safe area narrows the canvas too when asked to.
    scaler->fitSafeArea = true;
    SetScreen(720, 1280);
    engine.screen().safeAreaOverride = {0, 60, 720, 1160};
    const Rect area = canvas.GetComponent<ui::Canvas>()->screenArea();
    EXPECT_FLOAT_EQ(area.y, 60);
    EXPECT_NEAR(corner.GetComponent<ui::RectTransform>()->screenRect().y, 60, 0.01f);
}

}  // namespace
}  // namespace uitest
