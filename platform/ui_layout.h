// Automatic layout: groups that place their children in a row, a column or
// a grid, per-child size preferences, and a fitter that sizes an element to
// its content. The UI system runs them at the start of each layout pass,
// parents before children, before positions are computed.
#pragma once

#include "platform/component.h"
#include "platform/ui_rect_transform.h"
#include "platform/ui_text.h"

namespace ui {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;

    template <class V>
    void Fields(V& v) {
        v("left", left);
        v("right", right);
        v("top", top);
        v("bottom", bottom);
    }
};

// Size preferences of one child of a layout group (negative: not set).
class LayoutElement : public engine::ComponentOf<LayoutElement> {
public:
    bool ignoreLayout = false;   // the group leaves this child where it is
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;    // > 0: takes a share of the spare room
    float flexibleHeight = -1;

    template <class V>
    void Fields(V& v) {
        v("ignoreLayout", ignoreLayout);
        v("preferredWidth", preferredWidth);
        v("preferredHeight", preferredHeight);
        v("flexibleWidth", flexibleWidth);
        v("flexibleHeight", flexibleHeight);
    }
};

// Preferred size of an element on one axis, canvas units: LayoutElement,
// else a layout group's content, else a label's text, else a sprite's native
// size (Image), else its current rectangle.
float PreferredSize(const RectTransform& element, Axis axis);

class LayoutGroup : public engine::Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    template <class V>
    void Fields(V& v) {
        v("padding", padding);
        v("childAlignment", childAlignment);
    }

    // Places the children (the UI system calls it each layout pass).
    virtual void ArrangeChildren() = 0;
    // Size that holds every child, padding included.
    virtual float PreferredContentSize(Axis axis) const = 0;

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup&) = default;
    // Children that take part: active, with a RectTransform, not ignored.
    std::vector<RectTransform*> LayoutChildren() const;
    // Puts a child's rectangle at (x, y) from the group's top-left corner
    // (y downward) with `size`: anchors at the top left, pivot kept.
    void PlaceChild(RectTransform& child, float x, float yDown, Vector2 size) const;
};

// A row (horizontal) or column (vertical) of the children in sibling order.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;      // set widths to the preferred size
    bool childControlHeight = false;
    bool childForceExpandWidth = false;  // share the spare room
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    template <class V>
    void Fields(V& v) {
        LayoutGroup::Fields(v);
        v("spacing", spacing);
        v("childControlWidth", childControlWidth);
        v("childControlHeight", childControlHeight);
        v("childForceExpandWidth", childForceExpandWidth);
        v("childForceExpandHeight", childForceExpandHeight);
        v("reverseArrangement", reverseArrangement);
    }

    void ArrangeChildren() override;
    float PreferredContentSize(Axis axis) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

private:
    float ChildSize(RectTransform& child, Axis axis) const;
    bool vertical_;
};

class HorizontalLayoutGroup : public engine::ComponentOf<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    HorizontalLayoutGroup() : ComponentOf(false) {}
};

class VerticalLayoutGroup : public engine::ComponentOf<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    VerticalLayoutGroup() : ComponentOf(true) {}
};

// Cells of a fixed size, filled row by row from the top left.
class GridLayoutGroup : public engine::ComponentOf<GridLayoutGroup, LayoutGroup> {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    template <class V>
    void Fields(V& v) {
        LayoutGroup::Fields(v);
        v("cellSize", cellSize);
        v("spacing", spacing);
        v("constraint", constraint);
        v("constraintCount", constraintCount);
    }

    void ArrangeChildren() override;
    float PreferredContentSize(Axis axis) const override;

private:
    // Columns and rows for `count` children.
    void GridShape(int count, int& columns, int& rows) const;
};

// Sizes its own RectTransform to the preferred size of its content.
class ContentSizeFitter : public engine::ComponentOf<ContentSizeFitter> {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    template <class V>
    void Fields(V& v) {
        v("horizontalFit", horizontalFit);
        v("verticalFit", verticalFit);
    }

    void Fit();
};

}  // namespace ui

template <>
struct engine::EnumNames<ui::GridLayoutGroup::Constraint> {
    static constexpr std::string_view names[] = {"Flexible", "FixedColumnCount", "FixedRowCount"};
};
template <>
struct engine::EnumNames<ui::ContentSizeFitter::FitMode> {
    static constexpr std::string_view names[] = {"Unconstrained", "PreferredSize"};
};
