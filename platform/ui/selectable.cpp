/*
 * Gives a widget its interaction state and fades the tint of a target graphic to match. Pointer
 * handlers and SetInteractable change the flags, currentState ranks them, and UpdateTint picks the
 * colour to fade to. Update then advances the fade each time it runs. Button builds on this by
 * turning a click into events.
 */
#include "platform/engine.h"
#include "platform/ui_canvas.h"
#include "platform/ui_widgets.h"

namespace ui {

namespace {

Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }

}  // namespace

// Only settings are copied. Pointer flags and fade progress are left out, so a copy made during a
// press doesn't start out pressed.
Selectable::Selectable(const Selectable& other)
    : engine::Component(other),
      transition(other.transition),
      colors(other.colors),
      targetGraphic(other.targetGraphic),
      interactable_(other.interactable_) {}

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // A press doesn't survive switching off, so switching on again won't show the pressed colour.
    if (!value) pointerDown_ = false;
    if (isActiveAndEnabled()) UpdateTint(false);
}

// Walks from this object up through its parents; one enabled group that isn't interactable is
// enough to refuse.
bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    for (const engine::GameObject* o = &gameObject(); o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        bool stop = false;
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            stop = stop || g->ignoreParentGroups;
        }
        // Tested after the inner loop, so the other groups on the same object still have their say
        // before the parents are skipped.
        if (stop) break;
    }
    return true;
}

Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pointerDown_) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

void Selectable::UpdateTint(bool instant) {
    Graphic* g = targetGraphic.get();
    if (!g || transition != Transition::ColorTint) return;
    Color target;
    switch (currentState()) {
        case State::Normal: target = colors.normalColor; break;
        case State::Highlighted: target = colors.highlightedColor; break;
        case State::Pressed: target = colors.pressedColor; break;
        case State::Disabled: target = colors.disabledColor; break;
    }
    target = Scaled(target, colors.colorMultiplier);
    // A fade restarts only for a new target, since Update calls this repeatedly. It begins at the
    // tint now shown, so an interrupted fade doesn't jump.
    if (!tintStarted_ || !(target == tintTo_)) {
        tintFrom_ = g->tint();
        tintTo_ = target;
        tintElapsed_ = 0;
        tintStarted_ = true;
    }
    if (instant || colors.fadeDuration <= 0) g->SetTint(tintTo_);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    UpdateTint(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    UpdateTint(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    UpdateTint(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    UpdateTint(false);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { UpdateTint(true); }

void Selectable::OnDisable() {
    pointerDown_ = false;
    pointerInside_ = false;
}

void Selectable::Update() {
    // Group settings up the hierarchy can change without any call here, so the state is checked
    // again on every update.
    UpdateTint(false);
    Graphic* g = targetGraphic.get();
    if (!g || transition != Transition::ColorTint || g->tint() == tintTo_) return;
    tintElapsed_ += engine().unscaledDeltaTime();
    float t = engine::Clamp01(tintElapsed_ / colors.fadeDuration);
    g->SetTint(Color::Lerp(tintFrom_, tintTo_, t));
}

// Code that triggers a button goes through the same checks as a click. The shared event fires
// before the button's own, and false means neither fired.
bool Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return false;
    OnAnyPress->Invoke();
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace ui
