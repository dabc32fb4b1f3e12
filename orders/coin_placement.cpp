/*
 * Reads, writes and works out a coin's place, choosing the kind of place by whether the object has
 * a RectTransform. PlaceOver returns the same kind of value that LocalPlace reads and
 * SetLocalPlace writes, so a caller can interpolate between the two and store the result.
 */
#include "orders/coin_placement.h"

#include "platform/engine.h"
#include "platform/ui_rect_transform.h"

namespace orders {

using engine::Vector2;
using engine::Vector3;

namespace {

// The point of the parent's rectangle (relative to the parent's pivot) that
// an anchored position of `rt` is measured from.
Vector2 AnchorReference(const ui::RectTransform& rt, const engine::Rect& parent) {
    const Vector2 lo{parent.x + rt.anchorMin.x * parent.width, parent.y + rt.anchorMin.y * parent.height};
    const Vector2 hi{parent.x + rt.anchorMax.x * parent.width, parent.y + rt.anchorMax.y * parent.height};
    // The pivot picks a point between the two anchors. For a parent with x = -50 and width 100,
    // anchors 0 and 1 and pivot 0.5 give lo -50, hi 50 and a reference of 0.
    return {lo.x + (hi.x - lo.x) * rt.pivot.x, lo.y + (hi.y - lo.y) * rt.pivot.y};
}

}  // namespace

Vector3 LocalPlace(const engine::Transform& object) {
    if (const auto* rt = object.gameObject().GetComponent<ui::RectTransform>()) {
        const Vector2 p = rt->effectiveAnchoredPosition();
        return {p.x, p.y, object.localPosition.z};
    }
    return object.localPosition;
}

void SetLocalPlace(engine::Transform& object, Vector3 place) {
    if (auto* rt = object.gameObject().GetComponent<ui::RectTransform>()) {
        rt->SetAnchoredPosition({place.x, place.y});
        object.localPosition.z = place.z;
        return;
    }
    object.localPosition = place;
}

std::optional<Vector3> PlaceOver(const engine::Transform& object, const engine::Transform& target) {
    const auto* rt = object.gameObject().GetComponent<ui::RectTransform>();
    const ui::RectTransform* parentRect = rt ? rt->parentRect() : nullptr;
    if (rt && parentRect) {
        const auto* targetRect = target.gameObject().GetComponent<ui::RectTransform>();
        const Vector3 world = target.position();
        const Vector2 screen = targetRect ? targetRect->screenPosition() : Vector2{world.x, world.y};
        Vector2 local;
        if (!parentRect->ScreenPointToLocalPoint(screen, local)) return std::nullopt;
        // The local point is measured from the parent's pivot but an anchored position from the
        // anchor reference; without the subtraction the coin would be off by that reference.
        const Vector2 anchored = local - AnchorReference(*rt, parentRect->rect());
        return Vector3{anchored.x, anchored.y, object.localPosition.z};
    }
    // The path below yields a local position, not an anchored one, so a UI element without a
    // parent rectangle gets no place.
    if (rt) return std::nullopt;
    const engine::Transform* parent = object.parent();
    return parent ? parent->InverseTransformPoint(target.position()) : target.position();
}

}  // namespace orders
