// Canvas scaling and rect-transform placement on several screens.
#include <cmath>

#include "tests/platform/ui/ui_fixture.h"

namespace uitest {
namespace {

// Sets a screen size, builds canvases and elements, and compares the resulting rects with numbers
// worked out by hand. The scaler turns screen and reference size into pixels per canvas unit,
// anchors and offsets place a rect in those units, and screenRect gives it in pixels with the
// origin at the bottom left. Direct changes to a rect can be read at once, but positions set by
// layout groups and values written between Transform and RectTransform need a Step first.
struct ScalerCase {
    int width, height;
    Vector2 reference;
    // 0 takes the width ratio, 1 the height ratio, and values between blend the two.
    float match;
    float expectedScale;
};

// Joins the UI fixture with GoogleTest's parameter interface, so each table row runs as its own
// test on a fresh fixture.
class ScalerTable : public UiFixture, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(ScalerTable, ScaleFactorFollowsTheScreen) {
    const ScalerCase c = GetParam();
    // The screen is set before the canvas is made and no frame runs, so the factor has to be right
    // on first reading.
    SetScreen(c.width, c.height);
    GameObject& canvas = MakeCanvas(c.reference, c.match);
    EXPECT_NEAR(canvas.GetComponent<ui::Canvas>()->scaleFactor(), c.expectedScale, 1e-4f);
    // The canvas rectangle covers the screen in canvas units.
    Rect r = canvas.GetComponent<ui::RectTransform>()->rect();
    // Units times scale must give pixels again: a width of 1080 at scale 1.5 is 720 units.
    EXPECT_NEAR(r.width * c.expectedScale, static_cast<float>(c.width), 0.01f);
    EXPECT_NEAR(r.height * c.expectedScale, static_cast<float>(c.height), 0.01f);
}

// The last row expects sqrt(1.5), about 1.225. A plain average of the two ratios would give about
// 1.615, so the row tells the two ways of blending apart.
INSTANTIATE_TEST_SUITE_P(Screens, ScalerTable,
                         ::testing::Values(
                             // Same aspect as the reference: every match gives the same factor.
                             ScalerCase{720, 1280, {720, 1280}, 0.0f, 1.0f},
                             ScalerCase{1080, 1920, {720, 1280}, 0.0f, 1.5f},
                             ScalerCase{1080, 1920, {720, 1280}, 1.0f, 1.5f},
                             // Landscape: width ratio 2.667, height ratio 0.5625.
                             ScalerCase{1920, 720, {720, 1280}, 0.0f, 1920.0f / 720.0f},
                             ScalerCase{1920, 720, {720, 1280}, 1.0f, 720.0f / 1280.0f},
                             // Half way blends in log space: sqrt(2.667 * 0.5625).
                             ScalerCase{1920, 720, {720, 1280}, 0.5f, std::sqrt(1920.0f / 720.0f * 720.0f / 1280.0f)}));

TEST_F(UiFixture, AnchoredElementsKeepTheirPlaceAcrossPortraitScreens) {
    // A 200 x 100 button 50 units above the bottom centre, and a bar
    // stretched along the top with 20-unit margins.
    GameObject& canvas = MakeCanvas({720, 1280}, 0.5f);
    // The pivot is in the middle, so a position of 100 with a height of 100 puts the lower edge at
    // 50.
    GameObject& button = MakeElement(canvas, "Button", {0.5f, 0}, {200, 100}, {0, 100});
    // Made by hand because the bar needs different minimum and maximum anchors.
    GameObject& bar = engine.CreateObject("Bar", &canvas.transform());
    auto& barRect = bar.AddComponent<ui::RectTransform>();
    barRect.anchorMin = {0, 1};
    barRect.anchorMax = {1, 1};
    barRect.pivot = {0.5f, 1};
    // Across, the anchors are apart and the size is added to the parent's width: 720 - 40 = 680.
    // Upwards they coincide, so 80 is the height itself.
    barRect.sizeDelta = {-40, 80};
    barRect.anchoredPosition = {0, -20};

    struct Screen {
        int w, h;
        float scale;
    };
    for (Screen s : {Screen{720, 1280, 1.0f}, Screen{1080, 1920, 1.5f}}) {
        SetScreen(s.w, s.h);
        // Runs a frame at the new screen size before the rects are read.
        Step();
        ExpectRectNear(button.GetComponent<ui::RectTransform>()->screenRect(),
                       {s.w / 2.0f - 100 * s.scale, 50 * s.scale, 200 * s.scale, 100 * s.scale});
        // At scale 1.5 on 1080 x 1920 this is {30, 1770, 1020, 120}, which leaves 30 pixels free
        // above the bar.
        ExpectRectNear(barRect.screenRect(), {20 * s.scale, s.h - 100 * s.scale, s.w - 40 * s.scale, 80 * s.scale});
    }
}

TEST_F(UiFixture, LandscapeMatchChoosesWhichSideKeepsItsSize) {
    SetScreen(1920, 1080);
    // Both canvases share one screen and one reference and differ only in match, so the same 100
    // units become about 177.8 pixels here and 56.25 on the other.
    GameObject& byWidth = MakeCanvas({1080, 1920}, 0.0f, 0, "ByWidth");
    GameObject& byHeight = MakeCanvas({1080, 1920}, 1.0f, 0, "ByHeight");
    GameObject& a = MakeElement(byWidth, "A", {0, 0}, {100, 100}, {50, 50});
    GameObject& b = MakeElement(byHeight, "B", {0, 0}, {100, 100}, {50, 50});
    Step();
    // Matching width: 1920 / 1080 pixels per unit; matching height: 1080 / 1920.
    EXPECT_NEAR(a.GetComponent<ui::RectTransform>()->screenRect().width, 100 * 1920.0f / 1080.0f, 0.01f);
    EXPECT_NEAR(b.GetComponent<ui::RectTransform>()->screenRect().width, 100 * 1080.0f / 1920.0f, 0.01f);
}

TEST_F(UiFixture, LayoutWritesPivotIntoTheTransformAndAdoptsMovesMadeThere) {
    SetScreen(1080, 1920);  // scale 1.5
    GameObject& canvas = MakeCanvas();
    GameObject& panel = MakeElement(canvas, "Panel", {0, 0}, {100, 100}, {200, 300});
    // The layout pass in this frame writes the pivot into the Transform: (200, 300) units at 1.5
    // are (300, 450) pixels.
    Step();
    // World position of a UI element is its pivot in screen pixels.
    engine::Vector3 world = panel.transform().position();
    EXPECT_NEAR(world.x, 300, 0.01f);
    EXPECT_NEAR(world.y, 450, 0.01f);

    // Moving the Transform (as game code or an animation would) moves the element.
    panel.transform().localPosition.x += 10;
    auto* rt = panel.GetComponent<ui::RectTransform>();
    // Read before the next frame, so the move already counts although anchoredPosition has not
    // taken it over. The left edge is 160 units, or 240 pixels.
    EXPECT_NEAR(rt->screenRect().x, (200 + 10 - 50) * 1.5f, 0.01f);
    // This frame moves the change into anchoredPosition. The screen rect must stay where it was,
    // or the element would jump.
    Step();
    EXPECT_NEAR(rt->anchoredPosition.x, 210, 1e-3f);
    EXPECT_NEAR(rt->screenRect().x, (210 - 50) * 1.5f, 0.01f);
    // Setting the world position puts the pivot there on the screen.
    panel.transform().SetPosition({600, 600, 0});
    Step();
    EXPECT_NEAR(rt->screenPosition().x, 600, 0.01f);
    EXPECT_NEAR(rt->screenPosition().y, 600, 0.01f);
}

TEST_F(UiFixture, RotationAndScaleTurnTheRectangleAboutItsPivot) {
    GameObject& canvas = MakeCanvas();
    GameObject& line = MakeElement(canvas, "Line", {0, 0}, {100, 10}, {300, 400});
    auto* rt = line.GetComponent<ui::RectTransform>();
    // The pivot sits at the left end, half way up, so the line turns about (300, 400).
    rt->pivot = {0, 0.5f};
    line.transform().localRotation = engine::Quaternion::Euler(0, 0, 90);
    line.transform().localScale = {2, 1, 1};
    // Scale applies before rotation. The corner (0, -5) turns to (5, 0) and (200, 5) to (-5, 200),
    // each added to the pivot.
    auto c = rt->GetScreenCorners();
    // Length 200 along +y from the pivot, 10 wide across it.
    EXPECT_NEAR(c[0].x, 305, 0.01f);
    EXPECT_NEAR(c[0].y, 400, 0.01f);
    EXPECT_NEAR(c[2].x, 295, 0.01f);
    EXPECT_NEAR(c[2].y, 600, 0.01f);
    EXPECT_TRUE(rt->ContainsScreenPoint({300, 590}));
    // This point lies along the line as it was before turning, so testing the unrotated rect would
    // wrongly hit.
    EXPECT_FALSE(rt->ContainsScreenPoint({390, 405}));
}

TEST_F(UiFixture, StretchedChildrenFollowParentsAndOffsets) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = MakeElement(canvas, "Panel", {0.5f, 0.5f}, {400, 300});
    GameObject& inner = MakeStretched(panel, "Inner");
    auto* rt = inner.GetComponent<ui::RectTransform>();
    // Offsets run from the parent's corners inwards, so the maximum is negative. The width is 400
    // - 10 - 30 = 360 and the height 300 - 20 - 40 = 240.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    ExpectRectNear(rt->screenRect(), {160 + 10, 490 + 20, 400 - 40, 300 - 60});
    // Sets the final width, not an addition to the parent's: under stretched anchors 100 means a
    // sizeDelta of 100 - 400 = -300.
    rt->SetSizeWithCurrentAnchors(ui::Axis::Horizontal, 100);
    EXPECT_NEAR(rt->rect().width, 100, 1e-3f);
}

TEST_F(UiFixture, VerticalLayoutGroupStacksChildrenFromTheTop) {
    GameObject& canvas = MakeCanvas();
    GameObject& list = MakeElement(canvas, "List", {0, 0}, {200, 500}, {100, 250});
    auto& group = list.AddComponent<ui::VerticalLayoutGroup>();
    group.spacing = 10;
    group.padding.top = 5;
    // Width is the group's to set, so the items go from 50 to the full 200. Height is not handed
    // over and stays 40.
    group.childControlWidth = true;
    group.childForceExpandWidth = true;
    for (int i = 0; i < 3; ++i) MakeElement(list, "Item" + std::to_string(i), {0.5f, 0.5f}, {50, 40});
    Step();
    for (int i = 0; i < 3; ++i) {
        Rect r = list.transform().GetChild(i).gameObject().GetComponent<ui::RectTransform>()->screenRect();
        // Each item takes 40 plus 10 of spacing, so the lower edges are at 455, 405 and 355.
        ExpectRectNear(r, {0, 500 - 5 - 40 - i * 50.0f, 200, 40});
    }
}

TEST_F(UiFixture, FitterGrowsAListToItsChildren) {
    GameObject& canvas = MakeCanvas();
    GameObject& content = MakeElement(canvas, "Content", {0.5f, 1}, {300, 10});
    // With the pivot at the top edge the list grows downwards and its top stays in place.
    content.GetComponent<ui::RectTransform>()->pivot = {0.5f, 1};
    auto& group = content.AddComponent<ui::VerticalLayoutGroup>();
    group.spacing = 4;
    group.padding.top = group.padding.bottom = 10;
    content.AddComponent<ui::ContentSizeFitter>().verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 5; ++i) MakeElement(content, "Row" + std::to_string(i), {0.5f, 0.5f}, {300, 50});
    Step();
    // Padding 20, five rows of 50 and four gaps of 4 make 286, in place of the initial height of
    // 10.
    EXPECT_NEAR(content.GetComponent<ui::RectTransform>()->rect().height, 20 + 5 * 50 + 4 * 4, 1e-3f);
    // A hidden row leaves no gap.
    content.transform().GetChild(0).gameObject().SetActive(false);
    Step();
    EXPECT_NEAR(content.GetComponent<ui::RectTransform>()->rect().height, 20 + 4 * 50 + 3 * 4, 1e-3f);
    // Child 0 is hidden, so child 1 is now the first shown row and starts right below the top
    // padding.
    Rect first = content.transform().GetChild(1).gameObject().GetComponent<ui::RectTransform>()->screenRect();
    EXPECT_NEAR(first.y + first.height, 1280 - 10, 1e-3f);
}

TEST_F(UiFixture, GridFillsRowsFromTheTopLeft) {
    GameObject& canvas = MakeCanvas();
    // Three cells and two gaps need 3 * 100 + 2 * 10 = 320 of the 330 units, and a fourth does not
    // fit, so rows have three cells.
    GameObject& grid = MakeElement(canvas, "Grid", {0, 0}, {330, 400}, {165, 200});
    auto& layout = grid.AddComponent<ui::GridLayoutGroup>();
    layout.cellSize = {100, 80};
    layout.spacing = {10, 5};
    for (int i = 0; i < 5; ++i) MakeElement(grid, "Cell" + std::to_string(i), {0.5f, 0.5f}, {1, 1});
    Step();
    auto cell = [&](int i) { return grid.transform().GetChild(i).gameObject().GetComponent<ui::RectTransform>()->screenRect(); };
    ExpectRectNear(cell(0), {0, 320, 100, 80});
    ExpectRectNear(cell(2), {220, 320, 100, 80});
    // The second row is one cell and one gap lower: 320 - 80 - 5 = 235.
    ExpectRectNear(cell(3), {0, 235, 100, 80});
    // Five cells make two rows: 2 * 80 + 5 = 165.
    EXPECT_NEAR(layout.PreferredContentSize(ui::Axis::Vertical), 165, 1e-3f);
}

}  // namespace
}  // namespace uitest
