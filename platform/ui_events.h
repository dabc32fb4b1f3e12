// Pointer events of the UI: the data of one pointer, ray-cast results and the
// small interfaces a component implements to receive events. The UI system
// raises them from the engine's pointer input each frame (BeforeUpdate):
//
//   press:   selection moves to the first object at or above the top-most
//            hit that handles ISelectHandler (or is cleared); OnPointerDown
//            goes to the first object at or above the hit that handles it;
//            OnInitializePotentialDrag to the first that handles IDragHandler.
//   move:    OnBeginDrag once the pointer moved dragThreshold pixels from the
//            press (at once when the handler turned useDragThreshold off),
//            then OnDrag on every frame the pointer moves.
//   release: OnPointerUp on the pressed object; OnPointerClick when the
//            release is over the object that got the press (and no drag of
//            another object took the press away); OnEndDrag; OnDrop.
//   hover:   OnPointerEnter / OnPointerExit as the top-most hit changes.
//
// Only enabled components of active objects receive events. The object
// pointers in PointerEventData and RaycastResult are valid while an event is
// delivered (and until the end of the frame); keep an engine::Ref beyond that.
#pragma once

#include <string>
#include <string_view>

#include "platform/gameobject.h"
#include "platform/input.h"
#include "platform/math.h"

namespace ui {

using engine::Vector2;

class Canvas;
class Graphic;

// One element under a point.
struct RaycastResult {
    engine::GameObject* gameObject = nullptr;  // the object of the graphic hit
    Graphic* graphic = nullptr;
    std::string tag;                           // gameObject's tag
    const Canvas* canvas = nullptr;            // the canvas drawing it (root or override)
    int sortingOrder = 0;
    int depth = 0;                             // draw index: higher is drawn later (on top)
    Vector2 screenPosition;
};

struct PointerEventData {
    Vector2 position;                // screen pixels
    Vector2 delta;                   // since the last frame
    Vector2 pressPosition;           // where the current press began
    float pressTime = 0;             // unscaled engine time of the press
    float clickTime = 0;             // unscaled engine time of the last click
    int clickCount = 0;              // consecutive clicks on the same object
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;    // a potential-drag handler may turn it off
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    engine::GameObject* pointerEnter = nullptr;  // top-most object hovered
    engine::GameObject* pointerPress = nullptr;  // object that got OnPointerDown
    engine::GameObject* pointerDrag = nullptr;   // object receiving drag events
    // Set by a handler to stop the event going to the handlers after it.
    bool used = false;
    void Use() { used = true; }
};

// Event interfaces (implemented by components next to engine::Component).
class IEventHandler {
public:
    virtual ~IEventHandler() = default;
};
class IPointerDownHandler : public virtual IEventHandler {
public:
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler : public virtual IEventHandler {
public:
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler : public virtual IEventHandler {
public:
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IPointerEnterHandler : public virtual IEventHandler {
public:
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler : public virtual IEventHandler {
public:
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler : public virtual IEventHandler {
public:
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler : public virtual IEventHandler {
public:
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler : public virtual IEventHandler {
public:
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IDropHandler : public virtual IEventHandler {
public:
    virtual void OnDrop(PointerEventData& data) = 0;
};
class ISelectHandler : public virtual IEventHandler {
public:
    virtual void OnSelect() = 0;
};
class IDeselectHandler : public virtual IEventHandler {
public:
    virtual void OnDeselect() = 0;
};
// Receives typed text and editing keys while its object is selected.
class ITextInputHandler : public virtual IEventHandler {
public:
    virtual void OnTextInput(std::string_view utf8) = 0;
    virtual void OnEditKey(engine::KeyCode key) = 0;
};

}  // namespace ui
