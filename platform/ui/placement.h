// Where an object of a UI tree sits on the screen: the map from its local
// units to screen pixels and its local rectangle. Shared by the RectTransform
// queries and the layout pass.
#pragma once

#include "platform/gameobject.h"
#include "platform/ui_rect_transform.h"

namespace ui::detail {

struct Placement {
    Affine2 toScreen;      // local units (relative to the pivot) -> screen pixels
    Rect rect;             // local rectangle
    Vector2 pivotInParent; // pivot position in the parent's local units
    bool underCanvas = false;
    float scaleFactor = 1;
};

// A canvas with no canvas above it.
bool IsRootCanvasObject(const engine::GameObject& object);
// Placement of a root canvas for the current screen.
Placement RootCanvasPlacement(const engine::GameObject& canvasObject);
// Placement of `object` given its parent's placement.
Placement PlaceChild(const Placement& parent, const engine::GameObject& object);
// The same with the object's RectTransform (or nullptr) and whether it is a
// root canvas already known.
Placement PlaceChild(const Placement& parent, const engine::GameObject& object, const RectTransform* rt,
                     bool isRootCanvas);
// Placement computed from the parent chain (up to the root canvas; without a
// canvas, the screen in pixels stands in for it).
Placement ComputePlacement(const engine::GameObject& object);
// Rotation and scale of a Transform projected on the screen plane.
Affine2 LocalRotationScale(const engine::Transform& t);

}  // namespace ui::detail
