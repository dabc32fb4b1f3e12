// RectTransform: where a UI element sits inside its parent's rectangle.
//
// Units are canvas units: screen pixels divided by the canvas scale factor
// (see CanvasScaler). An element's rectangle is given by two anchors (corners
// of a region of the parent's rectangle, 0..1), a size added to the anchored
// region (sizeDelta) and the offset of its pivot from the anchors' reference
// point (anchoredPosition). The local rotation and scale of the Transform on
// the same object turn and scale the rectangle about its pivot.
//
// The Transform is kept in line: the layout pass of the UI system writes the
// pivot's position into transform.localPosition (x, y; z kept), so the world
// position of a UI element is its pivot in screen pixels. A change that game
// code or an animation makes to transform.localPosition moves the element:
// it is folded into anchoredPosition (the queries below already see it).
// Until an element was laid out once its Transform position is not read:
// builders place elements with anchoredPosition.
//
// Geometry queries are computed from the parent chain on each call.
#pragma once

#include <array>

#include "platform/component.h"
#include "platform/math.h"

namespace ui {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

class Canvas;

// 2D affine map: p -> origin + ex * p.x + ey * p.y.
struct Affine2 {
    Vector2 ex{1, 0}, ey{0, 1}, origin{};

    Vector2 Apply(Vector2 p) const { return origin + ex * p.x + ey * p.y; }
    Vector2 ApplyVector(Vector2 v) const { return ex * v.x + ey * v.y; }
    Affine2 operator*(const Affine2& b) const {
        return {ApplyVector(b.ex), ApplyVector(b.ey), Apply(b.origin)};
    }
    float Determinant() const { return ex.x * ey.y - ex.y * ey.x; }
    // Identity-like fallback when the map is degenerate (zero scale).
    Affine2 Inverse() const;
    static Affine2 Translate(Vector2 t) { return {{1, 0}, {0, 1}, t}; }
    static Affine2 Scale(Vector2 s) { return {{s.x, 0}, {0, s.y}, {}}; }
};

enum class Axis { Horizontal, Vertical };

class RectTransform : public engine::ComponentOf<RectTransform> {
public:
    // Settings (filled by the scene builder, moved by game code).
    Vector2 anchorMin{0.5f, 0.5f};   // 0..1 of the parent's rectangle
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};       // 0..1 of this rectangle
    Vector2 sizeDelta{100, 100};     // canvas units added to the anchored region
    Vector2 anchoredPosition{};      // pivot offset from the anchors' reference point

    template <class V>
    void Fields(V& v) {
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("pivot", pivot);
        v("sizeDelta", sizeDelta);
        v("anchoredPosition", anchoredPosition);
    }

    // Rectangle in local units, relative to the pivot (x, y = bottom left).
    Rect rect() const;
    // Corners in screen pixels: bottom left, bottom right, top right, top left.
    std::array<Vector2, 4> GetScreenCorners() const;
    // Axis-aligned bounds of the corners, screen pixels.
    Rect screenRect() const;
    // Local units (relative to the pivot) -> screen pixels.
    Affine2 localToScreen() const;
    // Screen pixel -> local point; false when the element is collapsed
    // (zero scale) or not under a canvas.
    bool ScreenPointToLocalPoint(Vector2 screenPixel, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screenPixel) const;
    // Pivot in screen pixels.
    Vector2 screenPosition() const { return localToScreen().origin; }
    // The nearest Canvas on this object or above it; nullptr when none.
    Canvas* canvas() const;
    // The RectTransform of the parent object, if it has one.
    RectTransform* parentRect() const;

    // anchoredPosition plus the pending move made through the Transform.
    Vector2 effectiveAnchoredPosition() const;
    // Sets anchoredPosition and drops a pending move made through the
    // Transform (use when both may have changed in one frame).
    void SetAnchoredPosition(Vector2 position);

    // Helpers in the usual editor terms.
    Vector2 offsetMin() const;  // bottom-left corner relative to the bottom-left anchor
    Vector2 offsetMax() const;  // top-right corner relative to the top-right anchor
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Fills the parent: anchors 0..1, no offsets.
    void Stretch();
    // Size along one axis, keeping anchors (sizeDelta adjusted).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors and pivot at `anchor` (0..1), a fixed size and position.
    void Place(Vector2 anchor, Vector2 size, Vector2 position = {}, Vector2 pivotAt = {0.5f, 0.5f});

private:
    friend class UISystem;
    friend struct LayoutPass;
    friend class LayoutWatch;
    // Last pivot position the layout wrote into the Transform; a difference
    // from the Transform's value is a move made by game code.
    Vector2 writtenLocal_{};
    bool written_ = false;
};

}  // namespace ui
