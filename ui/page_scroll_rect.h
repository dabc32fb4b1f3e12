// PageScrollRect: a horizontally paged scroll view. The pages are the direct
// children of the scroll view's content; the view snaps to whole pages, a
// short drag counts as a swipe to the next or previous page, and a row of
// indicator toggles (one per page, made from a template) shows where it is.
//
// Lifetimes: screen.
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace BaseModule {

class PageScrollRect : public engine::ComponentOf<PageScrollRect>,
                       public ui::IBeginDragHandler,
                       public ui::IDragHandler,
                       public ui::IEndDragHandler {
public:
    // ---- settings ----
    engine::Ref<ui::Button> nextPageButton, prevPageButton;  // optional
    engine::Ref<ui::ScrollRect> scrollRect;
    engine::Ref<ui::ToggleGroup> paginationContainer;  // optional
    engine::Ref<ui::Toggle> paginationPrefab;          // optional indicator template
    float swipeDurationTrashHold = 0.2f;               // seconds: a shorter drag is a swipe
    float snapSpeed = 5;                               // fraction of the way per second when snapping

    template <class V>
    void Fields(V& v) {
        v("nextPageButton", nextPageButton);
        v("prevPageButton", prevPageButton);
        v("scrollRect", scrollRect);
        v("paginationContainer", paginationContainer);
        v("paginationPrefab", paginationPrefab);
        v("swipeDurationTrashHold", swipeDurationTrashHold);
        v("snapSpeed", snapSpeed);
    }

    int CurrentPage() const { return _currentPage; }
    void SetCurrentPage(int page);
    int PagesCount() const { return static_cast<int>(_pages.size()); }
    bool movingToPage() const { return _movingToPage; }
    const std::vector<engine::Ref<ui::Toggle>>& paginations() const { return _paginations; }

    void AddChild(engine::Transform& child);
    void Clear();
    void NextPage();
    void PrevPage();
    void SnapTo(int pageNumber, bool smooth);

    void OnBeginDrag(ui::PointerEventData& data) override;
    void OnDrag(ui::PointerEventData& data) override;
    void OnEndDrag(ui::PointerEventData& data) override;

    void Start() override;
    void Update() override;

private:
    engine::Routine RefreshPages(bool thenStart);
    void ReadPages();
    void SnapToPage(int page, bool smooth);
    int ClosestPage() const;
    engine::Transform* Content() const;

    engine::Vector2 _swipeStartPoint;
    float _swipeStartTime = 0;
    std::vector<engine::Ref<engine::Transform>> _pages;
    int _currentPage = 0;
    bool _movingToPage = false;
    engine::Vector3 _nextPagePosition;  // content position to move to, scroll view's local space
    std::vector<engine::Ref<ui::Toggle>> _paginations;
};

}  // namespace BaseModule
