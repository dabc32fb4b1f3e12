// Interactive widgets: selectables with colour transitions, buttons,
// toggles and their groups, sliders, input fields and scroll views.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/ui_events.h"
#include "platform/ui_graphic.h"
#include "platform/ui_rect_transform.h"
#include "platform/ui_text.h"

namespace ui {

// Colours of the tint transition.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // seconds of unscaled time; 0 switches at once

    template <class V>
    void Fields(V& v) {
        v("normalColor", normalColor);
        v("highlightedColor", highlightedColor);
        v("pressedColor", pressedColor);
        v("disabledColor", disabledColor);
        v("colorMultiplier", colorMultiplier);
        v("fadeDuration", fadeDuration);
    }
};

// Base of the interactive widgets: interactable flag (together with the
// canvas groups above) and the tint of the target graphic for the states
// normal, highlighted (hovered), pressed and disabled.
class Selectable : public engine::Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // Graphic tinted by the transition; the Graphic on this object when unset.
    engine::Ref<Graphic> targetGraphic;

    template <class V>
    void Fields(V& v) {
        v("transition", transition);
        v("colors", colors);
        v("targetGraphic", targetGraphic);
        v("interactable_", interactable_);
    }

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Own flag, and every canvas group above allows interaction.
    bool IsInteractable() const;
    State currentState() const;
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    Selectable() = default;
    Selectable(const Selectable& other);
    // Applies the tint for the current state (at once when `instant`).
    void UpdateTint(bool instant);

private:
    bool interactable_ = true;
    bool pointerDown_ = false, pointerInside_ = false;
    Color tintFrom_ = Color::white(), tintTo_ = Color::white();
    float tintElapsed_ = 0;
    bool tintStarted_ = false;
};

// Raises onClick on a click (press and release on it) while interactable.
class Button : public engine::ComponentOf<Button, Selectable>, public IPointerClickHandler {
public:
    engine::Event<> onClick;
    // Raised by every button's press before its own onClick (for the
    // game's click sound); process-wide, a process reset drops handlers.
    static inline engine::ProcessLocal<engine::Event<>> OnAnyPress;

    // Raises onClick when active and interactable; returns whether it did.
    bool Press();
    void OnPointerClick(PointerEventData& data) override;
};

class Toggle;

// Keeps at most one toggle of the group on (exactly one unless
// allowSwitchOff).
class ToggleGroup : public engine::ComponentOf<ToggleGroup> {
public:
    bool allowSwitchOff = false;

    // The toggles register themselves when enabled: not a field.
    template <class V>
    void Fields(V& v) {
        v("allowSwitchOff", allowSwitchOff);
    }

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // Switches the other toggles of the group off.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    std::vector<Toggle*> toggles() const;
    void SetAllTogglesOff(bool notify = true);
    // Without allowSwitchOff: turns the first toggle on when none is.
    void EnsureValidState();

    void Start() override;

private:
    std::vector<engine::Ref<Toggle>> toggles_;
};

// An on/off switch: a click flips it; `graphic` (the check mark) is shown
// only while on.
class Toggle : public engine::ComponentOf<Toggle, Selectable>, public IPointerClickHandler {
public:
    engine::Ref<Graphic> graphic;
    engine::Event<bool> onValueChanged;

    template <class V>
    void Fields(V& v) {
        Selectable::Fields(v);
        v("graphic", graphic);
        v("isOn_", isOn_);
        v("group_", group_);
    }

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);                // raises onValueChanged when it changes
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& data) override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateGraphic();

    bool isOn_ = false;
    engine::Ref<ToggleGroup> group_;
};

// A value between minValue and maxValue chosen by pressing or dragging along
// the slider; fillRect's anchors and handleRect's anchors show it.
class Slider : public engine::ComponentOf<Slider, Selectable>,
               public IInitializePotentialDragHandler,
               public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    engine::Ref<RectTransform> fillRect;
    engine::Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    engine::Event<float> onValueChanged;

    template <class V>
    void Fields(V& v) {
        Selectable::Fields(v);
        v("fillRect", fillRect);
        v("handleRect", handleRect);
        v("direction", direction);
        v("minValue", minValue);
        v("maxValue", maxValue);
        v("wholeNumbers", wholeNumbers);
        v("value_", value_);
    }

    // Clamped to [minValue, maxValue] and rounded with wholeNumbers.
    float value() const;
    void SetValue(float v);               // raises onValueChanged when it changes
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEnable() override;
    void Update() override;

    // Moves the fill and handle anchors to the current value.
    void UpdateVisuals();

private:
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateDrag(const PointerEventData& data);

    float value_ = 0;
    Vector2 offset_{};  // press point relative to the handle centre
};

// A text entry of one line (or several with multiLine). Selecting it (press)
// starts editing; typed text comes from the UI system's text queue
// (UISystem::FeedText), Backspace deletes, Return ends the edit (onEndEdit)
// or, with multiLine, starts a new line; Escape ends it restoring the text it
// had when editing began; selecting something else ends the edit.
class InputField : public engine::ComponentOf<InputField, Selectable>,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public ITextInputHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Password };

    engine::Ref<Text> textComponent;   // shows the text
    engine::Ref<Graphic> placeholder;  // shown while the text is empty
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;            // code points; 0 = no limit
    bool readOnly = false;
    bool multiLine = false;            // Return (and a typed "\n") starts a new line
    engine::Event<const std::string&> onValueChanged;
    engine::Event<const std::string&> onEndEdit;

    template <class V>
    void Fields(V& v) {
        Selectable::Fields(v);
        v("textComponent", textComponent);
        v("placeholder", placeholder);
        v("contentType", contentType);
        v("characterLimit", characterLimit);
        v("readOnly", readOnly);
        v("multiLine", multiLine);
        v("text_", text_);
    }

    const std::string& text() const { return text_; }
    void SetText(std::string value);   // raises onValueChanged when it changes
    void SetTextWithoutNotify(std::string value);
    bool isFocused() const { return focused_; }
    // Selects the field in the UI system and starts editing.
    void ActivateInputField();
    // Ends editing (onEndEdit) and gives up the selection.
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(std::string_view utf8) override;
    void OnEditKey(engine::KeyCode key) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Accepts(char32_t c, std::u32string_view current) const;
    void UpdateLabel();
    void EndEdit();

    std::string text_;
    std::string textAtFocus_;
    bool focused_ = false;
};

// A view whose content is dragged inside a viewport, with inertia and
// elastic or clamped edges. The viewport (this object when unset) clips the
// content.
class ScrollRect : public engine::ComponentOf<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    engine::Ref<RectTransform> content;
    engine::Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;          // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept per second
    bool clipContent = true;          // clip drawing and ray casts to the viewport
    engine::Event<Vector2> onValueChanged;

    template <class V>
    void Fields(V& v) {
        v("content", content);
        v("viewport", viewport);
        v("horizontal", horizontal);
        v("vertical", vertical);
        v("movementType", movementType);
        v("elasticity", elasticity);
        v("inertia", inertia);
        v("decelerationRate", decelerationRate);
        v("clipContent", clipContent);
    }

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    // 0..1 on each axis: (0, 0) shows the bottom left of the content.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);

    RectTransform* viewRect() const;

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds2 {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
    };
    // Content and view bounds in the content parent's local units.
    bool ComputeBounds(Bounds2& view, Bounds2& contentBounds) const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    bool PointerInContentParent(Vector2 screen, Vector2& out) const;

    Vector2 velocity_{};
    bool dragging_ = false;
    Vector2 pointerStart_{}, contentStart_{};
    Vector2 prevPosition_{};
    bool hasPrev_ = false;
    Vector2 lastNotified_{-1, -1};
};

}  // namespace ui

template <>
struct engine::EnumNames<ui::Selectable::Transition> {
    static constexpr std::string_view names[] = {"None", "ColorTint"};
};
template <>
struct engine::EnumNames<ui::Slider::Direction> {
    static constexpr std::string_view names[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};
template <>
struct engine::EnumNames<ui::InputField::ContentType> {
    static constexpr std::string_view names[] = {"Standard", "IntegerNumber", "DecimalNumber", "Password"};
};
template <>
struct engine::EnumNames<ui::ScrollRect::MovementType> {
    static constexpr std::string_view names[] = {"Unrestricted", "Elastic", "Clamped"};
};
