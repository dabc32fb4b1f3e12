// The quads the UI hands to the renderer: images of every type, labels,
// effects, canvas order, group alpha and clipping.
#include "platform/log.h"
#include "tests/platform/ui/ui_fixture.h"

namespace uitest {
namespace {

using engine::DrawList;
using engine::DrawQuad;

// Builds small element trees on a canvas, asks the UI for a draw list and checks its quads:
// number, order, bounds, colour, texture and clip. A test changes a component and calls Build
// again without running a frame, so each list has to show the state at that moment. Quads come in
// paint order, back to front, so an index in the list says what covers what. BoundsOf folds the
// corners of a quad into a minimum and a maximum, which gives its box in any corner order.
Rect BoundsOf(const DrawQuad& q) {
    // Starts from a real corner, not from zero, so a quad away from the origin is not stretched to
    // reach it.
    float x0 = q.corners[0].x, x1 = x0, y0 = q.corners[0].y, y1 = y0;
    for (auto c : q.corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    // Turns the two extremes into position and size: corners from (10, 10) to (110, 60) give {10,
    // 10, 100, 50}.
    return {x0, y0, x1 - x0, y1 - y0};
}

// GoogleTest makes a new fixture for each test, so a border or colour set in one test does not
// reach the next.
class DrawListTest : public UiFixture {
protected:
    void SetUp() override {
        canvas = &MakeCanvas();
        // Twice as wide as high, so swapped axes or a lost aspect ratio change the expected
        // numbers.
        texture = std::make_shared<engine::Texture2D>(64, 32);
        sprite = engine::MakeSprite(texture, "panel");
    }
    // Starts from an empty list on each call, so the counts in the tests belong to one build
    // alone.
    DrawList Build() {
        DrawList list;
        ui().BuildDrawList(list);
        return list;
    }
    GameObject* canvas = nullptr;
    std::shared_ptr<engine::Texture2D> texture;
    std::shared_ptr<engine::Sprite> sprite;
};

TEST_F(DrawListTest, SimpleImageIsOneTintedQuadOverItsRect) {
    // The pivot is in the middle, so the left edge is 60 - 50 = 10 and the bottom edge 35 - 25 =
    // 10.
    GameObject& o = MakeElement(*canvas, "Img", {0, 0}, {100, 50}, {60, 35});
    auto& image = AddImage(o, {1, 0, 0, 0.5f});
    image.sprite = sprite;
    DrawList list = Build();
    // An assertion that ends the test, because the lines below index the list.
    ASSERT_EQ(list.quads.size(), 1u);
    ExpectRectNear(BoundsOf(list.quads[0]), {10, 10, 100, 50});
    EXPECT_EQ(list.quads[0].texture, texture);
    EXPECT_EQ(list.quads[0].color, (engine::Color{1, 0, 0, 0.5f}));
    EXPECT_FALSE(list.quads[0].alphaOnly);
    // preserveAspect fits the 2:1 sprite into a square rect, centred.
    o.GetComponent<ui::RectTransform>()->sizeDelta = {100, 100};
    // The rect is now 100 x 100 and spans -15 to 85 in y. The 2:1 sprite fits as 100 x 50, and
    // centring adds 25 below it, so the quad lands at y 10 just as before.
    image.preserveAspect = true;
    list = Build();
    ASSERT_EQ(list.quads.size(), 1u);
    ExpectRectNear(BoundsOf(list.quads[0]), {10, 10, 100, 50});
    // SetNativeSize takes the sprite's pixel size.
    image.SetNativeSize();
    EXPECT_EQ(o.GetComponent<ui::RectTransform>()->sizeDelta, (Vector2{64, 32}));
}

TEST_F(DrawListTest, SlicedImageKeepsItsBorders) {
    // The borders are 8 texels at the sides and 4 at the bottom and top.
    sprite->border = {8, 4, 8, 4};
    GameObject& o = MakeElement(*canvas, "Sliced", {0, 0}, {200, 100});
    // Puts the bottom left corner of the element at the canvas origin, so the expected rects are
    // plain offsets.
    o.GetComponent<ui::RectTransform>()->pivot = {0, 0};
    auto& image = AddImage(o);
    image.sprite = sprite;
    image.type = ui::Image::Type::Sliced;
    DrawList list = Build();
    // Three rows of three patches from the bottom left, which makes index 4 the middle. Its size
    // is 200 - 2 * 8 = 184 by 100 - 2 * 4 = 92.
    ASSERT_EQ(list.quads.size(), 9u);
    ExpectRectNear(BoundsOf(list.quads[0]), {0, 0, 8, 4});          // bottom left corner
    ExpectRectNear(BoundsOf(list.quads[4]), {8, 4, 184, 92});       // middle
    // The corner patch shows just the border's part of the texture, so its right edge is at 8 / 64
    // = 0.125.
    EXPECT_NEAR(list.quads[0].uv[2].x, 8.0f / 64.0f, 1e-6f);
    image.fillCenter = false;
    EXPECT_EQ(Build().quads.size(), 8u);
}

TEST_F(DrawListTest, FilledImageCoversTheFilledFraction) {
    GameObject& o = MakeElement(*canvas, "Bar", {0, 0}, {200, 100});
    o.GetComponent<ui::RectTransform>()->pivot = {0, 0};
    auto& image = AddImage(o);
    image.sprite = sprite;
    image.type = ui::Image::Type::Filled;
    image.fillMethod = ui::Image::FillMethod::Horizontal;
    image.fillAmount = 0.25f;
    DrawList list = Build();
    ASSERT_EQ(list.quads.size(), 1u);
    ExpectRectNear(BoundsOf(list.quads[0]), {0, 0, 50, 100});
    // The texture is cut along with the quad, not squeezed into it: a quarter of the width shows a
    // quarter of the image.
    EXPECT_NEAR(list.quads[0].uv[1].x, 0.25f, 1e-6f);
    // From the right the same 50 units start at 200 - 50 = 150.
    image.fillOrigin = ui::Image::Right;
    ExpectRectNear(BoundsOf(Build().quads[0]), {150, 0, 50, 100});
    // Each method has its own origin names, so method and origin are set together. A quarter of
    // the height is 25.
    image.fillMethod = ui::Image::FillMethod::Vertical;
    image.fillOrigin = ui::Image::Bottom;
    ExpectRectNear(BoundsOf(Build().quads[0]), {0, 0, 200, 25});
    // A zero fill gives no quad at all, not one of zero size.
    image.fillAmount = 0;
    EXPECT_TRUE(Build().quads.empty());

    // Radial: a quarter from the bottom, clockwise, covers the bottom-left quadrant.
    image.fillMethod = ui::Image::FillMethod::Radial360;
    image.fillOrigin = ui::Image::Bottom360;
    image.fillAmount = 0.25f;
    list = Build();
    ASSERT_EQ(list.quads.size(), 1u);
    ExpectRectNear(BoundsOf(list.quads[0]), {0, 0, 100, 50});
    // 0.6 of a turn is 2.4 quadrants: two whole ones and a part of a third, one quad each.
    image.fillAmount = 0.6f;
    EXPECT_EQ(Build().quads.size(), 3u);
}

TEST_F(DrawListTest, CanvasOrderHierarchyOrderAlphaAndClip) {
    // Sorting order 10 puts this canvas last in the list although its element is made first.
    GameObject& top = MakeCanvas({720, 1280}, 0, 10, "Top");
    AddImage(MakeElement(top, "OnTop", {0.5f, 0.5f}, {10, 10}), {0, 0, 1, 1});
    GameObject& parent = MakeElement(*canvas, "Parent", {0.5f, 0.5f}, {100, 100});
    AddImage(parent, {1, 0, 0, 1});
    // Wider than its parent, 300 against 100, so the mask on the parent has something to clip.
    AddImage(MakeElement(parent, "Child", {0.5f, 0.5f}, {300, 20}), {0, 1, 0, 1});
    auto& group = parent.AddComponent<ui::CanvasGroup>();
    group.alpha = 0.5f;
    parent.AddComponent<ui::RectMask2D>();
    DrawList list = Build();
    ASSERT_EQ(list.quads.size(), 3u);
    // The group halves the alpha of its own object and of the child below it, and leaves the
    // colour channels alone.
    EXPECT_EQ(list.quads[0].color, (engine::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(list.quads[1].color, (engine::Color{0, 1, 0, 0.5f}));
    EXPECT_EQ(list.quads[2].color, (engine::Color{0, 0, 1, 1}));
    // The clip is the parent's rect: 360 - 50 = 310 and 640 - 50 = 590.
    ExpectRectNear(list.quads[1].clip, {310, 590, 100, 100});
    // The mask belongs to the other canvas, so this quad keeps the default clip.
    EXPECT_EQ(list.quads[2].clip, Rect{});
    // A fully transparent group draws nothing.
    group.alpha = 0;
    EXPECT_EQ(Build().quads.size(), 1u);
}

TEST_F(DrawListTest, NestedCanvasWithOwnSortingDrawsInItsOrder) {
    GameObject& hud = MakeCanvas({720, 1280}, 0, 1, "Hud");
    AddImage(MakeElement(hud, "HudBar", {0.5f, 0.5f}, {10, 10}), {0, 0, 1, 1});
    GameObject& popup = MakeElement(*canvas, "Popup", {0.5f, 0.5f}, {50, 50});
    AddImage(popup, {1, 0, 0, 1});
    auto& nested = popup.AddComponent<ui::Canvas>();
    AddImage(MakeElement(*canvas, "After", {0.5f, 0.5f}, {20, 20}), {0, 1, 0, 1});
    // Without its own sorting the nested canvas is part of the main one.
    DrawList list = Build();
    ASSERT_EQ(list.quads.size(), 3u);
    EXPECT_EQ(list.quads[0].color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(list.quads[2].color, (engine::Color{0, 0, 1, 1}));
    // Now the popup sorts as a canvas of its own. The order becomes After at 0, HudBar at 1 and
    // Popup at 5.
    nested.overrideSorting = true;
    nested.sortingOrder = 5;
    list = Build();
    ASSERT_EQ(list.quads.size(), 3u);
    EXPECT_EQ(list.quads[0].color, (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(list.quads[1].color, (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(list.quads[2].color, (engine::Color{1, 0, 0, 1}));
    // All three elements cover this point, so the front hit shows that ray casts follow the same
    // order as drawing.
    EXPECT_EQ(ui().Raycast({360, 640}).front().gameObject, &popup);
}

TEST_F(DrawListTest, OverrideSpriteIsShownInsteadOfTheSprite) {
    auto& image = AddImage(MakeElement(*canvas, "Flag", {0.5f, 0.5f}, {10, 10}));
    image.sprite = sprite;
    auto other = std::make_shared<engine::Texture2D>(8, 8);
    image.overrideSprite = engine::MakeSprite(other, "ru");
    // Shared pointers compare by address, so this checks for the very same texture, not an equal
    // one.
    EXPECT_EQ(Build().quads[0].texture, other);
    image.overrideSprite = nullptr;
    EXPECT_EQ(Build().quads[0].texture, texture);
}

TEST_F(DrawListTest, LabelsMakeGlyphQuadsForLatinAndCyrillic) {
    for (const char* word : {"Hello", "Привет"}) {
        SCOPED_TRACE(word);
        GameObject& o = MakeElement(*canvas, word, {0.5f, 0.5f}, {400, 100});
        auto& label = o.AddComponent<ui::Text>();
        label.text = word;
        label.fontSize = 40;
        label.alignment = ui::TextAnchor::MiddleCenter;
        label.color = {0, 0, 0, 1};
        DrawList list = Build();
        // One quad for each decoded character, not each byte: the Cyrillic word has 6 letters in
        // 12 bytes of UTF-8.
        ASSERT_EQ(list.quads.size(), ui::DecodeUtf8(word).size());
        Rect all = BoundsOf(list.quads[0]);
        for (const DrawQuad& q : list.quads) {
            EXPECT_TRUE(q.alphaOnly);
            ASSERT_TRUE(q.texture);
            EXPECT_EQ(q.color, (engine::Color{0, 0, 0, 1}));
            Rect b = BoundsOf(q);
            // Loose lower limits rule out collapsed quads without depending on exact font metrics.
            EXPECT_GT(b.width, 2);
            EXPECT_GT(b.height, 10);
            // The width needs the old left edge, so it is worked out before all.x moves on the
            // next line.
            all.width = std::max(all.x + all.width, b.x + b.width) - std::min(all.x, b.x);
            all.x = std::min(all.x, b.x);
        }
        // Glyphs run left to right and the line is centred in the rect.
        for (std::size_t i = 1; i < list.quads.size(); ++i)
            EXPECT_GT(BoundsOf(list.quads[i]).x, BoundsOf(list.quads[i - 1]).x);
        EXPECT_NEAR(all.x + all.width / 2, 360, 6);
        // The atlas holds the glyph coverage.
        const auto& atlas = list.quads[0].texture;
        const auto& uv = list.quads[0].uv;
        int maxAlpha = 0;
        // Walks the first glyph's part of the atlas one texel at a time; GetPixel32 takes texel
        // indexes, hence the multiplication by the atlas size.
        for (float u = uv[0].x; u < uv[2].x; u += 1.0f / atlas->width())
            for (float v = uv[0].y; v < uv[2].y; v += 1.0f / atlas->height())
                maxAlpha = std::max<int>(maxAlpha, atlas->GetPixel32(static_cast<int>(u * atlas->width()),
                                                                     static_cast<int>(v * atlas->height())).a);
        EXPECT_GT(maxAlpha, 200);
        // Hides this word before the next one is made; otherwise the second count would be 5 + 6
        // quads instead of 6.
        o.SetActive(false);
    }
}

TEST_F(DrawListTest, OutlineAndShadowAddCopiesBelowTheText) {
    GameObject& o = MakeElement(*canvas, "Label", {0.5f, 0.5f}, {400, 100});
    auto& label = o.AddComponent<ui::Text>();
    label.text = "Go";
    label.fontSize = 30;
    // Counted before any effect is added, as the base for the multiples below.
    const std::size_t glyphs = Build().quads.size();
    ASSERT_EQ(glyphs, 2u);
    auto& shadow = o.AddComponent<ui::Shadow>();
    shadow.effectDistance = {3, -3};
    DrawList list = Build();
    ASSERT_EQ(list.quads.size(), 2 * glyphs);
    EXPECT_EQ(list.quads[0].color, shadow.effectColor);
    // The first half of the list is the shadow, so index 0 and index glyphs are the same letter, 3
    // units apart in x.
    EXPECT_NEAR(list.quads[0].corners[0].x - list.quads[glyphs].corners[0].x, 3, 1e-3f);
    // Switched off so the outline is counted alone: four copies and the text itself make 5 quads
    // for each glyph.
    shadow.SetEnabled(false);
    auto& outline = o.AddComponent<ui::Outline>();
    outline.effectColor = {1, 1, 0, 1};
    list = Build();
    ASSERT_EQ(list.quads.size(), 5 * glyphs);
    EXPECT_EQ(list.quads[0].color, (engine::Color{1, 1, 0, 1}));
    EXPECT_EQ(list.quads.back().color, engine::Color::white());
}

TEST_F(DrawListTest, MissingFontLogsOnceAndDrawsNothing) {
    // Drops the records of earlier tests, since the count at the end goes over all that are kept.
    engine::Logger::ClearRecords();
    for (int i = 0; i < 3; ++i) {
        GameObject& o = MakeElement(*canvas, "L" + std::to_string(i), {0.5f, 0.5f}, {400, 100});
        auto& label = o.AddComponent<ui::Text>();
        label.text = "Hello";
        label.fontName = "NoSuchFont";
    }
    EXPECT_TRUE(Build().quads.empty());
    EXPECT_TRUE(Build().quads.empty());
    // Three labels built twice give six chances to log, yet there is one message for the font
    // name.
    EXPECT_EQ(engine::Logger::Count(engine::LogLevel::Error, "NoSuchFont"), 1);
}

}  // namespace
}  // namespace uitest
