/*
 * Keeps a number within limits and shows it by moving the anchors of a fill and a handle. Pointer
 * positions become a fraction of the track, then a value, and pass through Set, which redraws
 * before it notifies. Drags depend on offset_, which the press handler must set first.
 */
#include <algorithm>
#include <cmath>

#include "platform/ui_widgets.h"

namespace ui {

namespace {

float& AxisOf(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

float Slider::ClampValue(float v) const {
    // Limits given in reverse are accepted; std::clamp is undefined when its low bound exceeds the
    // high one.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through the clamp, so it becomes the lower limit, as do both infinities.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

// Clamped again on reading, so limits changed after the last Set already count.
float Slider::value() const { return ClampValue(value_); }
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    const float before = value();
    value_ = ClampValue(v);
    UpdateVisuals();
    // Listeners hear only real changes, and they run after the anchors are up to date.
    if (notify && value_ != before) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // Equal limits leave no range to divide by.
    if (engine::Approximately(minValue, maxValue)) return 0;
    return engine::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float n) { SetValue(engine::Lerp(minValue, maxValue, engine::Clamp01(n))); }

void Slider::UpdateVisuals() {
    const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 amin{0, 0}, amax{1, 1};
        Image* image = fill->GetComponent<Image>();
        if (image && image->type == Image::Type::Filled) {
            // A filled image is cut by its own fill amount, so its anchors stay at full size.
            image->fillAmount = n;
        } else if (reverse) {
            // Reversed sliders fill from the far end: n = 0.25 covers 0.75 to 1.
            AxisOf(amin, axis) = 1 - n;
        } else {
            AxisOf(amax, axis) = n;
        }
        fill->anchorMin = amin;
        fill->anchorMax = amax;
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 amin{0, 0}, amax{1, 1};
        // Both anchors coincide along the axis, which pins the handle to a point on the track.
        AxisOf(amin, axis) = AxisOf(amax, axis) = reverse ? 1 - n : n;
        handle->anchorMin = amin;
        handle->anchorMax = amax;
    }
}

void Slider::UpdateDrag(const PointerEventData& data) {
    RectTransform* container = nullptr;
    // The track is the parent of the handle, else of the fill, else the slider's own rectangle.
    if (RectTransform* h = handleRect.get()) container = h->parentRect();
    if (!container)
        if (RectTransform* f = fillRect.get()) container = f->parentRect();
    if (!container) container = GetComponent<RectTransform>();
    if (!container) return;
    Vector2 local;
    if (!container->ScreenPointToLocalPoint(data.position, local)) return;
    local -= offset_;
    const Rect r = container->rect();
    const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    const float size = axis == 0 ? r.width : r.height;
    if (size <= 0) return;
    // On a track starting at -100 and 200 wide, a local x of 50 gives 150 / 200 = 0.75, or 0.25
    // when reversed.
    float n = engine::Clamp01((AxisOf(local, axis) - (axis == 0 ? r.x : r.y)) / size);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    offset_ = {};
    RectTransform* handle = handleRect.get();
    Vector2 local;
    if (handle && handle->ContainsScreenPoint(data.position) && handle->ScreenPointToLocalPoint(data.position, local)) {
        // Pressed on the handle: keep the grab point under the pointer.
        Rect hr = handle->rect();
        // Distance from the handle's centre to the press, which UpdateDrag subtracts. The value
        // stays put on such a press, while a press elsewhere jumps to the pointer at once.
        offset_ = local - Vector2{hr.x + hr.width * 0.5f, hr.y + hr.height * 0.5f};
    } else {
        UpdateDrag(data);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& data) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(data);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the stored value within limits without notifying listeners.
    value_ = ClampValue(value_);
    UpdateVisuals();
}

void Slider::Update() {
    Selectable::Update();
    // Limits, direction or value limits edited directly show up here without a call to Set.
    UpdateVisuals();
}

}  // namespace ui
