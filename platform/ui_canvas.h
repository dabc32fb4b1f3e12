// Canvases and what groups UI elements: the screen-space canvas with its
// scaler, canvas groups (alpha, interactable, raycast blocking), rectangular
// clipping and the per-canvas ray caster.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/screen.h"
#include "platform/ui_rect_transform.h"

namespace ui {

struct RaycastResult;

// A screen-space overlay canvas: the root of a UI tree drawn over the 3D
// scene. Its rectangle is the whole screen. Root canvases are drawn in
// ascending sortingOrder (equal orders in hierarchy order); a canvas nested
// in another one is part of its parent's tree unless overrideSorting is set,
// in which case its tree is drawn with its own sortingOrder.
class Canvas : public engine::ComponentOf<Canvas> {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;        // nested canvases only
    float referencePixelsPerUnit = 100;  // sprite pixels per canvas unit at scale 1

    template <class V>
    void Fields(V& v) {
        v("sortingOrder", sortingOrder);
        v("overrideSorting", overrideSorting);
        v("referencePixelsPerUnit", referencePixelsPerUnit);
    }

    // Screen pixels per canvas unit, from the CanvasScaler on this object (1
    // without one). Nested canvases use their root canvas's factor.
    float scaleFactor() const;
    // The screen pixels the root canvas covers: the whole screen, or what
    // its CanvasScaler gives.
    Rect screenArea() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;
};

// How a root canvas's scale factor follows the screen.
class CanvasScaler : public engine::ComponentOf<CanvasScaler> {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;                         // ConstantPixelSize
    Vector2 referenceResolution{800, 600};         // ScaleWithScreenSize, canvas units
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;                  // 0 = match width, 1 = match height
    float physicalDpi = 96;                        // ConstantPhysicalSize: dots per canvas unit inch
    float referencePixelsPerUnit = 100;
    // The part of the screen the canvas covers: the whole screen, or its
    // safe area when fitSafeArea, narrowed to a centred column when wider
    // than maxAspect (width / height; 0: any shape). A portrait game keeps
    // its play column this way in landscape and square windows.
    bool fitSafeArea = false;
    float maxAspect = 0;

    template <class V>
    void Fields(V& v) {
        v("uiScaleMode", uiScaleMode);
        v("scaleFactor", scaleFactor);
        v("referenceResolution", referenceResolution);
        v("screenMatchMode", screenMatchMode);
        v("matchWidthOrHeight", matchWidthOrHeight);
        v("physicalDpi", physicalDpi);
        v("referencePixelsPerUnit", referencePixelsPerUnit);
        v("fitSafeArea", fitSafeArea);
        v("maxAspect", maxAspect);
    }

    // The screen pixels the canvas covers (see fitSafeArea and maxAspect).
    Rect CanvasArea(const engine::Screen& screen) const;

    // Screen pixels per canvas unit for a screen of `screenSize` pixels and
    // `dpi`. MatchWidthOrHeight blends the width and height ratios in log
    // space: 2^lerp(log2(w/refW), log2(h/refH), match).
    float ComputeScaleFactor(Vector2 screenSize, float dpi = 96) const;
};

// Alpha and interaction for a subtree. Groups multiply down the hierarchy
// unless ignoreParentGroups is set.
class CanvasGroup : public engine::ComponentOf<CanvasGroup> {
public:
    float alpha = 1;             // multiplies the colour alpha of every graphic below
    bool interactable = true;    // false: selectables below ignore the pointer
    bool blocksRaycasts = true;  // false: graphics below are not hit by ray casts
    bool ignoreParentGroups = false;

    template <class V>
    void Fields(V& v) {
        v("alpha", alpha);
        v("interactable", interactable);
        v("blocksRaycasts", blocksRaycasts);
        v("ignoreParentGroups", ignoreParentGroups);
    }
};

// Clips the drawing and the ray casts of everything below to this element's
// screen rectangle (axis-aligned bounds). Nested clips intersect.
class RectMask2D : public engine::ComponentOf<RectMask2D> {
public:
    template <class V>
    void Fields(V&) {}
};

// The ray caster of one canvas (what the game keeps as its "graphic
// raycaster"): every raycast-target graphic of this canvas under a point,
// top-most first.
class GraphicRaycaster : public engine::ComponentOf<GraphicRaycaster> {
public:
    template <class V>
    void Fields(V&) {}
    std::vector<RaycastResult> Raycast(Vector2 screenPixel) const;
};

}  // namespace ui

template <>
struct engine::EnumNames<ui::CanvasScaler::ScaleMode> {
    static constexpr std::string_view names[] = {"ConstantPixelSize", "ScaleWithScreenSize", "ConstantPhysicalSize"};
};
template <>
struct engine::EnumNames<ui::CanvasScaler::ScreenMatchMode> {
    static constexpr std::string_view names[] = {"MatchWidthOrHeight", "Expand", "Shrink"};
};
