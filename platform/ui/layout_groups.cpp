/*
 * Measures UI elements and places the children of row, column and grid groups. PreferredSize and
 * PreferredContentSize call each other, so a nested group is measured through its own children.
 * The arranging methods collect the eligible children, work out sizes and spare room, and hand
 * each child to PlaceChild as a distance right and down from the parent's top left corner. A
 * fitter applies the same measurement to its own element, and should run before that element's
 * group arranges its children inside the new size.
 */
#include <algorithm>
#include <cmath>

#include "platform/gameobject.h"
#include "platform/ui_layout.h"

namespace ui {

namespace {

float Along(Rect r, Axis axis) { return axis == Axis::Horizontal ? r.width : r.height; }

// Where in the spare room the children sit: 0 start, 0.5 middle, 1 end
// (horizontal: left to right; vertical: top to bottom).
float AlignFactor(TextAnchor anchor, Axis axis) {
    // Relies on the anchor values running row by row, three to a row: value 5 gives 5 % 3 = 2, the
    // right end, and 5 / 3 = 1, the middle row.
    int a = static_cast<int>(anchor);
    int k = axis == Axis::Horizontal ? a % 3 : a / 3;
    return static_cast<float>(k) * 0.5f;
}

}  // namespace

// The first source that applies wins: an explicit layout element, then a group's content, text, a
// sprite's native size, and at last the current rectangle. A negative preferred value in a layout
// element means unset and lets the search go on.
float PreferredSize(const RectTransform& element, Axis axis) {
    const engine::GameObject& o = element.gameObject();
    if (const LayoutElement* le = o.GetComponent<LayoutElement>(); le && le->enabled()) {
        float v = axis == Axis::Horizontal ? le->preferredWidth : le->preferredHeight;
        if (v >= 0) return v;
    }
    if (const LayoutGroup* group = o.GetComponent<LayoutGroup>(); group && group->enabled())
        return group->PreferredContentSize(axis);
    if (const Text* text = o.GetComponent<Text>(); text && text->enabled())
        return axis == Axis::Horizontal ? text->preferredWidth() : text->preferredHeight();
    if (const Image* image = o.GetComponent<Image>(); image && image->enabled() && image->activeSprite()) {
        Vector2 s = image->activeSprite()->size() / image->pixelsPerUnit();
        return axis == Axis::Horizontal ? s.x : s.y;
    }
    return Along(element.rect(), axis);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    const engine::Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        engine::GameObject& child = t.GetChild(i).gameObject();
        // Skipped children take up neither room nor spacing, both when measuring and when
        // arranging.
        if (!child.activeSelf()) continue;
        RectTransform* rt = child.GetComponent<RectTransform>();
        if (!rt) continue;
        if (const LayoutElement* le = child.GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

// Pins the child to the parent's top left corner, so sizeDelta is its full size. The anchored
// position is that of the pivot and y points up: 10 down, 20 high with pivot.y 0.5 gives -20.
void LayoutGroup::PlaceChild(RectTransform& child, float x, float yDown, Vector2 size) const {
    child.anchorMin = child.anchorMax = {0, 1};
    child.sizeDelta = size;
    child.SetAnchoredPosition({x + child.pivot.x * size.x, -(yDown + (1 - child.pivot.y) * size.y)});
}

// ---- rows and columns ----

float HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform& child, Axis axis) const {
    bool control = axis == Axis::Horizontal ? childControlWidth : childControlHeight;
    return control ? PreferredSize(child, axis) : Along(child.rect(), axis);
}

// Sizes add up along the main axis, while the largest one counts across it. Three children of 20
// with spacing 5 and padding 2 + 2 need 60 + 10 + 4 = 74; a group without children needs its
// padding alone.
float HorizontalOrVerticalLayoutGroup::PreferredContentSize(Axis axis) const {
    const Axis main = vertical_ ? Axis::Vertical : Axis::Horizontal;
    std::vector<RectTransform*> children = LayoutChildren();
    float size = 0;
    for (RectTransform* c : children) {
        float s = ChildSize(*c, axis);
        size = axis == main ? size + s : std::max(size, s);
    }
    if (axis == main && children.size() > 1) size += spacing * static_cast<float>(children.size() - 1);
    return size + (axis == Axis::Horizontal ? padding.left + padding.right : padding.top + padding.bottom);
}

// Gives each child a slot along the main axis, then aligns it inside the slot and across the
// group. The sizes of all children are gathered first, because the spare room depends on their
// total.
void HorizontalOrVerticalLayoutGroup::ArrangeChildren() {
    RectTransform* self = GetComponent<RectTransform>();
    if (!self) return;
    std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) return;
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    const Rect r = self->rect();
    const Axis main = vertical_ ? Axis::Vertical : Axis::Horizontal;
    const Axis cross = vertical_ ? Axis::Horizontal : Axis::Vertical;
    const float innerW = r.width - padding.left - padding.right, innerH = r.height - padding.top - padding.bottom;
    const float innerMain = main == Axis::Horizontal ? innerW : innerH;
    const float innerCross = main == Axis::Horizontal ? innerH : innerW;
    const bool controlMain = main == Axis::Horizontal ? childControlWidth : childControlHeight;
    const bool controlCross = main == Axis::Horizontal ? childControlHeight : childControlWidth;
    const bool expandMain = main == Axis::Horizontal ? childForceExpandWidth : childForceExpandHeight;
    const bool expandCross = main == Axis::Horizontal ? childForceExpandHeight : childForceExpandWidth;

    std::vector<float> mainSizes;
    float total = 0;
    for (RectTransform* c : children) {
        mainSizes.push_back(ChildSize(*c, main));
        total += mainSizes.back();
    }
    total += spacing * static_cast<float>(children.size() - 1);
    // Inner size 100 with children 30 and 20 and spacing 10 leaves 40 spare. Expanding adds 20 to
    // each slot, giving 50 and 40; otherwise a middle alignment starts at 20. Children that
    // overflow start at the padding edge and run past the far end.
    const float spare = std::max(0.0f, innerMain - total);
    const float share = expandMain ? spare / static_cast<float>(children.size()) : 0.0f;
    float pos = expandMain ? 0.0f : spare * AlignFactor(childAlignment, main);

    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform& c = *children[i];
        const float slot = mainSizes[i] + share;
        // A controlled child fills its slot. Another keeps its size and is aligned within the
        // slot's extra share.
        const float mainSize = controlMain ? slot : mainSizes[i];
        const float inSlot = (slot - mainSize) * AlignFactor(childAlignment, main);
        float crossSize = controlCross ? (expandCross ? innerCross : PreferredSize(c, cross)) : Along(c.rect(), cross);
        // Negative when the child is larger than the inner size: 70 in 50, aligned to the middle,
        // starts at -10 and overhangs both sides equally.
        const float crossPos = (innerCross - crossSize) * AlignFactor(childAlignment, cross);
        if (main == Axis::Horizontal)
            PlaceChild(c, padding.left + pos + inSlot, padding.top + crossPos, {mainSize, crossSize});
        else
            PlaceChild(c, padding.left + crossPos, padding.top + pos + inSlot, {crossSize, mainSize});
        pos += slot + spacing;
    }
}

// ---- grid ----

void GridLayoutGroup::GridShape(int count, int& columns, int& rows) const {
    const RectTransform* self = GetComponent<RectTransform>();
    const float innerW = self ? self->rect().width - padding.left - padding.right : 0.0f;
    const int n = std::max(count, 1);
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = std::max(1, constraintCount);
            // Integer division rounded up: 7 children in 3 columns give 9 / 3 = 3 rows.
            rows = (count + columns - 1) / columns;
            break;
        case Constraint::FixedRowCount:
            rows = std::max(1, constraintCount);
            columns = (count + rows - 1) / rows;
            break;
        case Constraint::Flexible:
            // The last column needs no spacing after it, so one spacing is added to the width:
            // (320 + 10) / (100 + 10) gives 3 columns. The small extra keeps rounding from losing
            // a column that fits exactly.
            columns = cellSize.x + spacing.x > 0
                          ? std::max(1, static_cast<int>(std::floor((innerW + spacing.x + 0.001f) / (cellSize.x + spacing.x))))
                          : 1;
            // Unused columns are dropped, so that alignment centres the cells that are really
            // filled.
            columns = std::min(columns, n);
            rows = (count + columns - 1) / columns;
            break;
    }
}

// For a flexible grid the answer depends on the element's current width, since GridShape reads it.
float GridLayoutGroup::PreferredContentSize(Axis axis) const {
    int count = static_cast<int>(LayoutChildren().size()), columns = 1, rows = 0;
    GridShape(count, columns, rows);
    if (axis == Axis::Horizontal)
        return padding.left + padding.right + columns * cellSize.x + std::max(0, columns - 1) * spacing.x;
    return padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

void GridLayoutGroup::ArrangeChildren() {
    RectTransform* self = GetComponent<RectTransform>();
    if (!self) return;
    std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) return;
    int columns = 1, rows = 1;
    GridShape(static_cast<int>(children.size()), columns, rows);
    const Rect r = self->rect();
    const float innerW = r.width - padding.left - padding.right, innerH = r.height - padding.top - padding.bottom;
    const float usedW = columns * cellSize.x + (columns - 1) * spacing.x;
    const float usedH = rows * cellSize.y + (rows - 1) * spacing.y;
    // The block of cells is aligned as a whole, so a partly filled last row starts at the same x
    // as the others.
    const float x0 = padding.left + std::max(0.0f, innerW - usedW) * AlignFactor(childAlignment, Axis::Horizontal);
    const float y0 = padding.top + std::max(0.0f, innerH - usedH) * AlignFactor(childAlignment, Axis::Vertical);
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Fills row by row: child 7 of a 3-column grid lands in column 1, row 2, counting from 0.
        int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        PlaceChild(*children[i], x0 + col * (cellSize.x + spacing.x), y0 + row * (cellSize.y + spacing.y), cellSize);
    }
}

// ---- fitter ----

void ContentSizeFitter::Fit() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    // Width goes first because the preferred height may depend on it, as in a flexible grid, where
    // a new width changes the number of rows.
    if (horizontalFit == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(Axis::Horizontal, PreferredSize(*rt, Axis::Horizontal));
    if (verticalFit == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(Axis::Vertical, PreferredSize(*rt, Axis::Vertical));
}

}  // namespace ui
