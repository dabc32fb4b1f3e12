/*
 * Scrolls a content rectangle inside a view by dragging, coasting and springing back from the
 * edges. Geometry is measured in the space of the content's parent, so a distance found there can
 * be added straight to the anchored position. The drag handlers place the content from a
 * remembered start point, while LateUpdate measures its speed during the drag and spends that
 * speed after release. CalculateOffset supplies the edge correction to both paths, and LateUpdate
 * finally reports changes of the normalized position.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine.h"
#include "platform/ui/placement.h"
#include "platform/ui_widgets.h"

namespace ui {

namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Displacement shown for an overstretch of `over` in a view of `viewSize`.
float RubberDelta(float over, float viewSize) {
    // An empty view would put a zero in the division below.
    if (viewSize <= 0) return 0;
    // Grows ever more slowly and stays below viewSize. An overstretch of 100 in a view of 200
    // gives (1 - 1 / 1.275) * 200, about 43, with the sign of `over` kept.
    return (1 - (1 / ((std::fabs(over) * 0.55f / viewSize) + 1))) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// Critically damped spring toward `target` (the usual smooth-damp step).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime, x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step reached or passed the target from either side. The result then stops
    // exactly on it with zero velocity, so the spring doesn't swing back and forth.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

// Returns false and leaves `out` alone when there is no content or parent, or when the parent is
// scaled flat and its transform has no inverse.
bool ScrollRect::PointerInContentParent(Vector2 screen, Vector2& out) const {
    RectTransform* c = content.get();
    if (!c || !c->transform().parent()) return false;
    detail::Placement p = detail::ComputePlacement(c->transform().parent()->gameObject());
    if (std::fabs(p.toScreen.Determinant()) < 1e-12f) return false;
    out = p.toScreen.Inverse().Apply(screen);
    return true;
}

// Both boxes are axis-aligned and expressed in the content parent's space, whatever the rotation
// or scale of the two rectangles. The callers must handle false, which leaves the boxes unset.
bool ScrollRect::ComputeBounds(Bounds2& view, Bounds2& bounds) const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v || !c->transform().parent()) return false;
    detail::Placement parent = detail::ComputePlacement(c->transform().parent()->gameObject());
    if (std::fabs(parent.toScreen.Determinant()) < 1e-12f) return false;
    const Affine2 toParent = parent.toScreen.Inverse();
    auto boundsOf = [&](const RectTransform& rt) {
        detail::Placement p = detail::ComputePlacement(rt.gameObject());
        // Starts inside out, so the first corner sets both limits.
        Bounds2 b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
                  {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
        for (Vector2 corner : MapRect(p.toScreen, p.rect)) {
            Vector2 q = toParent.Apply(corner);
            b.min = {std::min(b.min.x, q.x), std::min(b.min.y, q.y)};
            b.max = {std::max(b.max.x, q.x), std::max(b.max.y, q.y)};
        }
        return b;
    };
    view = boundsOf(*v);
    bounds = boundsOf(*c);
    // Content smaller than the view counts as view-sized around its pivot.
    for (int axis = 0; axis < 2; ++axis) {
        float excess = At(view.size(), axis) - At(bounds.size(), axis);
        if (excess > 0) {
            // The pivot decides which side gets the padding. Content 100 high in a view of 300
            // with pivot 1 has an excess of 200, all added below, so it rests against the top.
            float pivot = At(c->pivot, axis);
            At(bounds.min, axis) -= excess * pivot;
            At(bounds.max, axis) += excess * (1 - pivot);
        }
    }
    return true;
}

// Returns the correction that, added after moving the content by `delta`, closes the gap between
// content and view edges. For a view from 0 to 300 and content from -50 to 350, a delta of 80
// opens a gap of 30 on the left and yields -30. Axes that don't scroll stay zero.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds2 view, bounds;
    if (!ComputeBounds(view, bounds)) return offset;
    Vector2 mn = bounds.min + delta, mx = bounds.max + delta;
    // ComputeBounds makes the content at least as large as the view, so two opposite gaps can't be
    // open together and one branch per axis is enough.
    if (horizontal) {
        if (mn.x > view.min.x) offset.x = view.min.x - mn.x;
        else if (mx.x < view.max.x) offset.x = view.max.x - mx.x;
    }
    if (vertical) {
        if (mx.y < view.max.y) offset.y = view.max.y - mx.y;
        else if (mn.y > view.min.y) offset.y = view.min.y - mn.y;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 current = c->effectiveAnchoredPosition();
    // An axis that doesn't scroll keeps its present coordinate, whatever the caller computed.
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position == current) return;
    c->SetAnchoredPosition(position);
}

// 0 means the lower edges of content and view meet, 1 the upper ones. With the view from 0 to 300
// and content from -100 to 400, 200 units are hidden and the result is 100 / 200 = 0.5.
Vector2 ScrollRect::normalizedPosition() const {
    Bounds2 view, bounds;
    if (!ComputeBounds(view, bounds)) return {};
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = At(bounds.size(), axis) - At(view.size(), axis);
        // With nothing hidden there is no range to divide by, so the answer is just one end or the
        // other.
        if (hidden <= 0) At(out, axis) = At(view.min, axis) > At(bounds.min, axis) ? 1.0f : 0.0f;
        else At(out, axis) = (At(view.min, axis) - At(bounds.min, axis)) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    RectTransform* c = content.get();
    Bounds2 view, bounds;
    if (!c || !ComputeBounds(view, bounds)) return;
    Vector2 position = c->effectiveAnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = At(bounds.size(), axis) - At(view.size(), axis);
        // The inverse of normalizedPosition. With 200 hidden, a view starting at 0 and v = 0.25,
        // the content must start at -50; if it starts at -100 now, it moves by 50. Values outside
        // 0 to 1 aren't clamped.
        float targetMin = At(view.min, axis) - At(v, axis) * hidden;
        At(position, axis) += targetMin - At(bounds.min, axis);
    }
    // SetContentAnchoredPosition ignores axes that are switched off, so both are switched on for
    // this one call and then restored.
    const bool h = horizontal, vert = vertical;
    horizontal = vertical = true;
    SetContentAnchoredPosition(position);
    horizontal = h;
    vertical = vert;
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, normalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({normalizedPosition().x, v}); }

// Leftover speed is dropped, so coasting content stops before a drag begins.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* c = content.get();
    if (!c || !isActiveAndEnabled()) return;
    // From the press point, so the content keeps under the finger exactly.
    if (!PointerInContentParent(data.pressPosition, pointerStart_)) return;
    contentStart_ = c->effectiveAnchoredPosition();
    // Set only after the start point is known; OnDrag ignores everything until then.
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* c = content.get();
    if (!dragging_ || !c || !isActiveAndEnabled()) return;
    Vector2 local;
    if (!PointerInContentParent(data.position, local)) return;
    // Measured from the start of the drag and not from the last event, so neither rounding nor the
    // rubber effect builds up.
    Vector2 position = contentStart_ + (local - pointerStart_);
    // The bounds are measured where the content is now, so the offset needs the move relative to
    // that place.
    Vector2 offset = CalculateOffset(position - c->effectiveAnchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        Bounds2 view, bounds;
        // Adding the offset put the content on the edge; this gives back a damped part of the
        // pull. Pulling 100 too far in a view of 200 leaves it about 43 past the edge.
        if (ComputeBounds(view, bounds))
            for (int axis = 0; axis < 2; ++axis)
                if (At(offset, axis) != 0) At(position, axis) -= RubberDelta(At(offset, axis), At(view.size(), axis));
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
    // Otherwise the first drag frame after enabling would take the distance from the old position
    // as speed.
    hasPrev_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = engine().unscaledDeltaTime();
    const Vector2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = c->effectiveAnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = At(velocity_, axis);
            if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                float p = At(position, axis);
                // The spring aims at the edge position, with `elasticity` as its smoothing time.
                At(position, axis) = SmoothDamp(p, p + At(offset, axis), v, elasticity, dt);
                // Speeds below one unit per second are cut to zero, otherwise the tail would never
                // end.
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second. Raising it to dt
                // makes the slowdown independent of frame rate: at 0.25, two half-second steps
                // each halve the speed.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                At(position, axis) += v * dt;
            } else {
                v = 0;
            }
        }
        // Checked against the position about to be set, so the content doesn't show past the edge
        // for a frame.
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->effectiveAnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    const Vector2 now = c->effectiveAnchoredPosition();
    if (dragging_ && inertia && dt > 0 && hasPrev_) {
        Vector2 fresh = (now - prevPosition_) / dt;
        // Smooths the measured speed over several frames, so one jerky frame before release
        // matters less. At dt = 0.02 a fifth of the fresh value is mixed in; from 0.1 up it
        // replaces the old one.
        velocity_ = Vector2::Lerp(velocity_, fresh, std::min(1.0f, dt * 10));
    }
    prevPosition_ = now;
    hasPrev_ = true;
    const Vector2 normalized = normalizedPosition();
    if (!(normalized == lastNotified_)) {
        // While lastNotified_ still holds {-1, -1}, the position is recorded without raising the
        // event.
        const bool first = lastNotified_ == Vector2{-1, -1};
        lastNotified_ = normalized;
        if (!first) onValueChanged.Invoke(normalized);
    }
}

}  // namespace ui
