/*
 * Keeps a toggle's on state, its graphic and its group in step. State changes by click or setter
 * go through Set, which writes the new state, lets an active group overrule it or switch the
 * others off, and fires the change event last. A group holds references to its toggles, which
 * register when enabled and unregister when disabled. The group switches toggles off by writing
 * their state directly, not through Set.
 */
#include <algorithm>

#include "platform/ui_widgets.h"

namespace ui {

// ---- Toggle ----

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

// The group's rule can undo the change. If the only toggle on is set off and allowSwitchOff is
// false, AnyTogglesOn finds none, as isOn_ is already false, so isOn_ returns to true. It then
// equals before, and no event fires.
void Toggle::Set(bool on, bool notify) {
    const bool before = isOn_;
    isOn_ = on;
    ToggleGroup* g = group_.get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // In a group that needs one toggle on, the last one on stays on.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(*this, notify);
        }
    }
    UpdateGraphic();
    if (notify && before != isOn_) onValueChanged.Invoke(isOn_);
}

// Leaves the old group first, so no two groups hold this toggle. An inactive toggle only stores
// the group; OnEnable registers it later.
void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(*this);
    group_ = newGroup;
    if (newGroup && isActiveAndEnabled()) {
        newGroup->RegisterToggle(*this);
        if (isOn_) newGroup->NotifyToggleOn(*this);
    }
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) {
        g->RegisterToggle(*this);
        // Others go off without events here, so of several toggles that start on, the last enabled
        // stays on.
        if (isOn_ && g->isActiveAndEnabled()) g->NotifyToggleOn(*this, false);
    }
    UpdateGraphic();
}

void Toggle::Start() { UpdateGraphic(); }

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(*this);
}

// ---- ToggleGroup ----

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    for (const auto& t : toggles_)
        if (t.get() == &toggle) return;
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase_if(toggles_, [&](const engine::Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // toggles() returns a copy, so a listener that registers or unregisters a toggle does not
    // upset this loop.
    for (Toggle* t : toggles()) {
        if (t == &toggle || !t->isOn()) continue;
        // Switch off directly: the group rule must not turn it back on.
        t->isOn_ = false;
        t->UpdateGraphic();
        if (notify) t->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (const auto& t : toggles_)
        if (t && t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : toggles_)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : toggles_)
        if (t) out.push_back(t.get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool old = allowSwitchOff;
    // Without this, Set would turn the last toggle back on. The old rule returns afterwards
    // without switching a toggle on.
    allowSwitchOff = true;
    for (Toggle* t : toggles()) {
        if (notify) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = old;
}

// Registration order decides: with none on and allowSwitchOff false, the first goes on; with the
// second and third on, the second stays.
void ToggleGroup::EnsureValidState() {
    std::vector<Toggle*> all = toggles();
    if (all.empty()) return;
    if (!allowSwitchOff && !AnyTogglesOn()) {
        all.front()->SetIsOn(true);
        return;
    }
    std::vector<Toggle*> on = ActiveToggles();
    if (on.size() > 1) NotifyToggleOn(*on.front());
}

void ToggleGroup::Start() { EnsureValidState(); }

}  // namespace ui
