/*
 * Holds the text of an editable field and keeps its label and placeholder in step with it. Typed
 * input is filtered character by character and appended at the end, and listeners hear of each
 * resulting change. An edit runs from OnSelect, which remembers the starting text, to EndEdit,
 * which reports the final text; selection in the UI system normally drives both.
 */
#include <algorithm>

#include "platform/engine.h"
#include "platform/ui_system.h"
#include "platform/ui_widgets.h"

namespace ui {

void InputField::SetText(std::string value) {
    if (characterLimit > 0) {
        // The limit counts code points, not bytes, so cutting never splits a UTF-8 sequence.
        std::u32string s = DecodeUtf8(value);
        if (s.size() > static_cast<std::size_t>(characterLimit)) {
            s.resize(static_cast<std::size_t>(characterLimit));
            value = EncodeUtf8(s);
        }
    }
    if (value == text_) return;
    text_ = std::move(value);
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

// Stores the value as given, applying neither the character limit nor the change event.
void InputField::SetTextWithoutNotify(std::string value) {
    text_ = std::move(value);
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.get()) {
        // One star per code point, so a two-byte letter shows as a single star.
        if (contentType == ContentType::Password) label->text.assign(DecodeUtf8(text_).size(), '*');
        else label->text = text_;
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

// Decides whether c may be appended to current. A minus sign is taken only as the first character,
// and a decimal field takes one separator of either kind: after "1.5" a comma is refused.
bool InputField::Accepts(char32_t c, std::u32string_view current) const {
    if (c == U'\n') return multiLine && contentType == ContentType::Standard &&
                            (characterLimit <= 0 || current.size() < static_cast<std::size_t>(characterLimit));
    if (c < 0x20 || c == 0x7F) return false;
    if (characterLimit > 0 && current.size() >= static_cast<std::size_t>(characterLimit)) return false;
    switch (contentType) {
        case ContentType::IntegerNumber:
            return (c >= U'0' && c <= U'9') || (c == U'-' && current.empty());
        case ContentType::DecimalNumber:
            if (c >= U'0' && c <= U'9') return true;
            if (c == U'-') return current.empty();
            if (c == U'.' || c == U',') return current.find(U'.') == std::u32string_view::npos &&
                                                current.find(U',') == std::u32string_view::npos;
            return false;
        case ContentType::Standard:
        case ContentType::Password:
            return true;
    }
    return true;
}

void InputField::OnTextInput(std::string_view utf8) {
    if (!focused_ || readOnly || !IsInteractable()) return;
    std::u32string current = DecodeUtf8(text_);
    bool changed = false;
    // Each character is tested against the text including those just accepted, so "1-2" sent to an
    // empty integer field leaves "12". Listeners get one event for the whole input.
    for (char32_t c : DecodeUtf8(utf8)) {
        if (!Accepts(c, current)) continue;
        current.push_back(c);
        changed = true;
    }
    if (!changed) return;
    text_ = EncodeUtf8(current);
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::OnEditKey(engine::KeyCode key) {
    if (!focused_) return;
    switch (key) {
        case engine::KeyCode::Backspace:
            if (!readOnly && !text_.empty() && IsInteractable()) {
                text_.resize(Utf8DropLast(text_));
                UpdateLabel();
                onValueChanged.Invoke(text_);
            }
            break;
        case engine::KeyCode::Return:
            if (multiLine) OnTextInput("\n");
            else DeactivateInputField();
            break;
        case engine::KeyCode::Escape:
            // The text is restored before the edit ends, so onEndEdit reports the restored text.
            if (text_ != textAtFocus_) SetText(textAtFocus_);
            DeactivateInputField();
            break;
        default:
            break;
    }
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    UISystem& system = engine().GetService<UISystem>();
    // A field that is already selected but not being edited starts its edit directly.
    if (system.selectedGameObject() != &gameObject()) system.SetSelectedGameObject(&gameObject());
    else if (!focused_) OnSelect();
}

void InputField::DeactivateInputField() {
    if (UISystem* system = engine().FindService<UISystem>(); system && system->selectedGameObject() == &gameObject())
        system->SetSelectedGameObject(nullptr);  // OnDeselect ends the edit while active
    // Covers a field that was not selected, or whose deselection did not reach OnDeselect, as when
    // it is being disabled.
    if (focused_) EndEdit();
}

void InputField::EndEdit() {
    if (!focused_) return;
    // Cleared before the event, so a listener that deactivates the field does not cause a second
    // onEndEdit.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnSelect() {
    // Selecting again during an edit must not replace the text that Escape goes back to.
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    textAtFocus_ = text_;
}

void InputField::OnDeselect() { EndEdit(); }

void InputField::OnPointerClick(PointerEventData&) {
    if (!focused_) ActivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

}  // namespace ui
