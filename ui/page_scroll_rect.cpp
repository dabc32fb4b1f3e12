/*
 * Drives a scroll view page by page: a page number is clamped, shown on the indicators and
 * buttons, and turned into a content position that is set at once or approached frame by frame.
 * Start and AddChild both go through RefreshPages, which rebuilds the page list that the other
 * methods index. Buttons and drags choose a page with SetCurrentPage and then call SnapToPage; a
 * smooth snap leaves its goal in _nextPagePosition and raises _movingToPage for Update to carry
 * out.
 */
#include "ui/page_scroll_rect.h"

#include <algorithm>
#include <limits>

#include "ui/extensions.h"

namespace BaseModule {

namespace {

// Moving stops once content and target are this close (canvas units).
constexpr float kArrivedDistance = 0.01f;

}  // namespace

engine::Transform* PageScrollRect::Content() const {
    return scrollRect && scrollRect->content ? &scrollRect->content->transform() : nullptr;
}

void PageScrollRect::Start() {
    StartCoroutine(RefreshPages(true));
}

void PageScrollRect::SetCurrentPage(int page) {
    // With no pages the upper bound is held at 0, because std::clamp needs bounds in order; with
    // three pages a request for 5 gives 2, and -1 gives 0.
    _currentPage = std::clamp(page, 0, std::max(0, PagesCount() - 1));
    // Equal sizes make the page index valid for the indicators too; without an indicator template
    // the list stays empty and this step is skipped.
    if (!_paginations.empty() && static_cast<int>(_paginations.size()) == PagesCount()) {
        if (auto& indicator = _paginations[static_cast<std::size_t>(_currentPage)]) indicator->SetIsOn(true);
    }
    if (prevPageButton) prevPageButton->gameObject().SetActive(_currentPage != 0);
    if (nextPageButton) nextPageButton->gameObject().SetActive(_currentPage < PagesCount() - 1);
}

engine::Routine PageScrollRect::RefreshPages(bool thenStart) {
    // The rest waits for the end of the frame, so children added by several AddChild calls in one
    // frame are all under the content when ReadPages looks.
    co_await engine::WaitForEndOfFrame{};
    SnapToPage(_currentPage, false);
    ReadPages();
    if (paginationContainer && paginationPrefab) {
        // Creates the missing indicators only: with three present and five pages, two are made,
        // and a second refresh adds none.
        for (int i = static_cast<int>(_paginations.size()); i < PagesCount(); ++i) {
            auto& indicator = engine().Instantiate(*paginationPrefab, &paginationContainer->transform());
            indicator.gameObject().SetActive(true);
            indicator.SetGroup(paginationContainer.get());
            _paginations.push_back(&indicator);
        }
    }
    if (!thenStart) co_return;
    // Start alone passes thenStart, so each button is subscribed once; subscribing on every
    // refresh would make one click turn several pages.
    if (nextPageButton) nextPageButton->onClick.Subscribe([this] { NextPage(); });
    if (prevPageButton) prevPageButton->onClick.Subscribe([this] { PrevPage(); });
    SetCurrentPage(0);
}

void PageScrollRect::ReadPages() {
    _pages.clear();
    if (engine::Transform* content = Content())
        for (int i = 0; i < content->childCount(); ++i) _pages.push_back(&content->GetChild(i));
}

void PageScrollRect::AddChild(engine::Transform& child) {
    if (engine::Transform* content = Content()) child.SetParent(content, false);
    if (gameObject().activeInHierarchy()) StartCoroutine(RefreshPages(false));
}

void PageScrollRect::Clear() {
    // An empty indicator list makes the next refresh build its indicators from zero; _currentPage
    // keeps its value until it is next set.
    _pages.clear();
    _paginations.clear();
    if (paginationContainer) Extensions::Clear(paginationContainer->transform());
    if (engine::Transform* content = Content()) Extensions::Clear(*content);
}

void PageScrollRect::NextPage() {
    SetCurrentPage(_currentPage + 1);
    SnapToPage(_currentPage, true);
}

void PageScrollRect::PrevPage() {
    SetCurrentPage(_currentPage - 1);
    SnapToPage(_currentPage, true);
}

void PageScrollRect::SnapTo(int pageNumber, bool smooth) {
    if (_pages.empty()) return;
    SetCurrentPage(pageNumber);
    SnapToPage(_currentPage, smooth);
}

void PageScrollRect::SnapToPage(int page, bool smooth) {
    if (scrollRect) scrollRect->StopMovement();
    engine::Transform* content = Content();
    if (_pages.empty() || !content || !scrollRect) return;
    page = std::clamp(page, 0, PagesCount() - 1);
    engine::Transform* pageTransform = _pages[static_cast<std::size_t>(page)].get();
    if (!pageTransform) return;
    // Example along x: content at -100 and the page at 700 give the target -800; the page sits 800
    // from the content's origin, so it ends at 0.
    const engine::Transform& view = scrollRect->transform();
    // Content minus page, in the view's space: the page lands on the view's origin.
    const engine::Vector3 target =
        view.InverseTransformPoint(content->position()) - view.InverseTransformPoint(pageTransform->position());
    if (!smooth) {
        content->SetPosition(view.TransformPoint(target));
        // The content has already moved, so the closest page is measured at the final position.
        SetCurrentPage(ClosestPage());
        _movingToPage = false;
        return;
    }
    _nextPagePosition = target;
    _movingToPage = true;
}

void PageScrollRect::Update() {
    if (!_movingToPage || !scrollRect) return;
    engine::Transform* content = Content();
    if (!content) return;
    const engine::Transform& view = scrollRect->transform();
    const engine::Vector3 now = view.InverseTransformPoint(content->position());
    // Covers a share of the remaining way, not a fixed distance: at 0.02 s per frame and snapSpeed
    // 5 that is a tenth, so 100 units left become 90, then 81. The steps shrink without end, hence
    // the arrival test below, which sets the exact target.
    const engine::Vector3 next = engine::Vector3::Lerp(now, _nextPagePosition, engine().deltaTime() * snapSpeed);
    content->SetPosition(view.TransformPoint(next));
    if (engine::Vector3::Distance(next, _nextPagePosition) < kArrivedDistance) {
        content->SetPosition(view.TransformPoint(_nextPagePosition));
        _movingToPage = false;
    }
}

int PageScrollRect::ClosestPage() const {
    if (!scrollRect) return 0;
    const engine::Vector3 centre = scrollRect->transform().position();
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < PagesCount(); ++i) {
        const engine::Transform* page = _pages[static_cast<std::size_t>(i)].get();
        if (!page) continue;
        const float d = engine::Vector3::Distance(page->position(), centre);
        // The strict comparison lets the lower index win a tie; with no pages the result stays 0.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void PageScrollRect::OnBeginDrag(ui::PointerEventData& data) {
    // Stops a running snap, since Update would otherwise keep pulling the content away from the
    // pointer.
    _movingToPage = false;
    _swipeStartPoint = data.position;
    _swipeStartTime = engine().unscaledTime();
}

void PageScrollRect::OnDrag(ui::PointerEventData& data) {
    (void)data;
    SetCurrentPage(ClosestPage());
}

void PageScrollRect::OnEndDrag(ui::PointerEventData& data) {
    SnapToPage(ClosestPage(), true);
    SetCurrentPage(ClosestPage());
    // A slow drag ends on the closest page; a quick one goes on to the neighbour, so a swipe to
    // the left released nearest page 1 replaces that target with page 2.
    if (engine().unscaledTime() - _swipeStartTime > swipeDurationTrashHold) return;
    SetCurrentPage(_currentPage + (data.position.x < _swipeStartPoint.x ? 1 : -1));
    SnapToPage(_currentPage, true);
}

}  // namespace BaseModule
