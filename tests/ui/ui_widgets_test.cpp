// The progress bar (fill, label, smooth updates that end at their target)
// and the paged scroll view (snapping, swipes, the previous button).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui.h"
#include "tests/ui/engine_fixture.h"
#include "ui/page_scroll_rect.h"
#include "ui/progress_bar.h"
#include "ui/ui_click_handler.h"

namespace {

using BaseModule::PageScrollRect;
using BaseModule::ProgressBar;

// Builds a progress bar by hand: the fill image and the label are children of the bar's object,
// wired into the fields a scene would normally set.
class Bar : public WithEngine {
protected:
    ProgressBar& Make() {
        engine::GameObject& root = e->CreateObject("Bar");
        root.AddComponent<ui::RectTransform>();
        auto& bar = root.AddComponent<ProgressBar>();
        engine::GameObject& fill = e->CreateObject("Fill", &root.transform());
        fill.AddComponent<ui::RectTransform>();
        bar.progressBar = &fill.AddComponent<ui::Image>();
        engine::GameObject& label = e->CreateObject("Label", &root.transform());
        label.AddComponent<ui::RectTransform>();
        bar.percent = &label.AddComponent<ui::Text>();
        return bar;
    }
};

TEST_F(Bar, InitFillsByTheFractionAndLabelsPercentOrValues) {
    ProgressBar& bar = Make();
    // 30 of 120 is a quarter, so the fill is 0.25 and the label and the percentage both say 25.
    bar.Init(30, 120);
    EXPECT_FLOAT_EQ(bar.progressBar->fillAmount, 0.25f);
    EXPECT_EQ(bar.percent->text, "25%");
    EXPECT_EQ(bar.ProgressPercent(), 25);
    bar.showPercent = false;
    // With showPercent off, the label gives value and maximum. 500 is cut to 120, which also makes
    // the bar count as finished.
    bar.UpdateProgress(500, false);
    EXPECT_EQ(bar.percent->text, "120 / 120") << "clamped to the maximum";
    EXPECT_TRUE(bar.IsFinished());

    // A maximum of 0 can't yield a fraction, so Init must warn about it.
    bar.Init(3, 0);
    EXPECT_EQ(Logged(engine::LogLevel::Warning, "Max progres must be greater than 0"), 1);
}

TEST_F(Bar, SmoothUpdatesStepThroughWholeNumbersAndFinishOnceAtTheirTarget) {
    struct Row {
        float from, to;
        std::vector<float> shown;  // distinct values in order
    };
    // Speed 10 at 0.02 s a frame: 0.2 a frame. A fractional target is
    // reached too (it used to stop at its whole part and never finish).
    for (const Row& row : {Row{2, 7, {2, 3, 4, 5, 6, 7}}, Row{2, 4.5f, {2, 3, 4, 4.5f}}, Row{7, 5.5f, {7, 6, 5.5f}}}) {
        SCOPED_TRACE(std::to_string(row.from) + " -> " + std::to_string(row.to));
        // Sets the fixture up again for each row, so that a row starts with its own bar and not
        // the state the one before it left.
        SetUp();
        ProgressBar& bar = Make();
        bar.Init(row.from, 10);
        int finished = 0;
        bar.UpdateFinished.Subscribe([&] { ++finished; });
        std::vector<float> shown;
        bar.UpdateProgress(row.to, true);
        // At 0.2 a frame the longest row, 2 to 7, needs about 25 frames. The rest of the 200 give
        // a second finish event or an overshoot time to show up.
        for (int frame = 0; frame < 200; ++frame) {
            // Sampled before the frame runs, so the starting value is the first entry. Only
            // changes are stored, which reduces the many small steps to the distinct values the
            // bar reported.
            if (shown.empty() || shown.back() != bar.Progress()) shown.push_back(bar.Progress());
            Frame();
        }
        EXPECT_EQ(shown, row.shown);
        EXPECT_EQ(finished, 1);
        // Exact equality is meant: the bar has to land on the target itself, not merely near it.
        EXPECT_EQ(bar.Progress(), row.to);
    }
}

class Pages : public WithEngine {
protected:
    // Five pages 100 units apart in a view at the origin.
    PageScrollRect& Make(int pages = 5) {
        e->screen().width = 720;
        e->screen().height = 1280;
        engine::GameObject& canvas = e->CreateObject("Canvas");
        canvas.AddComponent<ui::RectTransform>();
        canvas.AddComponent<ui::Canvas>();
        engine::GameObject& view = e->CreateObject("View", &canvas.transform());
        view.AddComponent<ui::RectTransform>();
        auto& scroll = view.AddComponent<ui::ScrollRect>();
        scroll.movementType = ui::ScrollRect::MovementType::Unrestricted;  // the pages reach past the content's box
        engine::GameObject& content = e->CreateObject("Content", &view.transform());
        scroll.content = &content.AddComponent<ui::RectTransform>();
        for (int i = 0; i < pages; ++i) {
            engine::GameObject& page = e->CreateObject("Page" + std::to_string(i), &content.transform());
            // Page i sits at 100 * i, so bringing it to the view's origin means moving the content
            // to -100 * i.
            page.AddComponent<ui::RectTransform>().anchoredPosition = {100.0f * i, 0};
        }
        auto& pager = view.AddComponent<PageScrollRect>();
        pager.scrollRect = &scroll;
        engine::GameObject& prev = e->CreateObject("Prev", &view.transform());
        prev.AddComponent<ui::RectTransform>();
        pager.prevPageButton = &prev.AddComponent<ui::Button>();
        // The new components get two frames to start and lay out before a test reads the page
        // count or positions.
        Frame();
        Frame();
        return pager;
    }
    // The content's offset from the view, whatever the view's own place on the canvas: -200 means
    // page 2 is at the origin.
    float ContentX(PageScrollRect& pager) {
        return pager.scrollRect->content->transform().position().x - pager.scrollRect->transform().position().x;
    }
    // Runs frames until the pager stops moving. The limit of 600 turns a pager that never arrives
    // into a failed check rather than an endless loop.
    void Settle(PageScrollRect& pager) {
        for (int i = 0; i < 600 && pager.movingToPage(); ++i) Frame();
    }
    // Only the start and end of the drag are sent, and only to the pager. The scroll rect is not
    // told, so the drag itself doesn't shift the content.
    void DragFor(PageScrollRect& pager, float seconds, float dx) {
        ui::PointerEventData data;
        data.position = {300, 300};
        pager.OnBeginDrag(data);
        // The small margin absorbs rounding in the repeated sum: 0.1 s runs 5 frames and 0.5 s
        // runs 25, where a sum just short of the target would add one more.
        for (float t = 0; t + 1e-4f < seconds; t += 0.02f) Frame();
        data.position = {300 + dx, 300};
        pager.OnEndDrag(data);
    }
};

TEST_F(Pages, AShortDragIsASwipeToTheNextPageAndASlowOneIsNot) {
    struct Row {
        float seconds;
        int page;
    };
    // Both rows drag the same 50 units to the left from page 2; only the time differs. In 0.1 s
    // that is a swipe and leads to page 3, in 0.5 s the pager stays on page 2.
    for (const Row& row : {Row{0.1f, 3}, Row{0.5f, 2}}) {
        SCOPED_TRACE(std::to_string(row.seconds) + " s");
        SetUp();
        PageScrollRect& pager = Make();
        ASSERT_EQ(pager.PagesCount(), 5);
        // Without animation the snap takes effect at once, so the position is checked with no
        // frame in between.
        pager.SnapTo(2, false);
        EXPECT_EQ(pager.CurrentPage(), 2);
        EXPECT_NEAR(ContentX(pager), -200, 0.01f);
        DragFor(pager, row.seconds, -50);
        EXPECT_EQ(pager.CurrentPage(), row.page);
        Settle(pager);
        EXPECT_NEAR(ContentX(pager), -100.0f * row.page, 0.02f);
    }
}

TEST_F(Pages, PrevPageOnTheFirstPageStaysAndHidesThePreviousButton) {
    PageScrollRect& pager = Make();
    EXPECT_EQ(pager.CurrentPage(), 0);
    EXPECT_FALSE(pager.prevPageButton->gameObject().activeSelf());
    pager.PrevPage();
    EXPECT_EQ(pager.CurrentPage(), 0);
    // The button has to come back within the call itself, as no frame is run before the check.
    pager.NextPage();
    EXPECT_TRUE(pager.prevPageButton->gameObject().activeSelf());
    // Five pages have indices 0 to 4, so 9 is cut to 4.
    pager.SnapTo(9, false);
    EXPECT_EQ(pager.CurrentPage(), 4) << "clamped to the last page";
}

// The handler is called directly, so this covers only the passing on of the click, not how the UI
// system finds the element under the pointer.
TEST_F(Pages, AClickOnAnElementRaisesTheHandlersEvent) {
    engine::GameObject& object = e->CreateObject("Clickable");
    auto& handler = object.AddComponent<BaseModule::UIClickHandler>();
    int clicks = 0;
    handler.onClick.Subscribe([&] { ++clicks; });
    ui::PointerEventData data;
    handler.OnPointerClick(data);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
