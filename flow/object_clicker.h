// ObjectClicker: presses on world objects. Every frame it casts a physics
// ray from the main camera through the pointer (at most RayLength units) and
// raises, with the object that owns the hit collider:
//   OnGameObjectMouseDown   in the frame of a press,
//   OnGameObjectMouseUp     in the frame of a release (not in a press frame),
//   OnGameObjectMouseButton in every frame the button is held (press frame
//                           included).
// No hit, no event. The events are process-wide (a process reset clears them).
#pragma once

#include "platform/engine.h"

class ObjectClicker : public engine::ComponentOf<ObjectClicker> {
public:
    template <class V>
    void Fields(V&) {}
    static constexpr float RayLength = 100;  // world units

    static inline engine::ProcessLocal<engine::Event<engine::GameObject*>> OnGameObjectMouseDown;
    static inline engine::ProcessLocal<engine::Event<engine::GameObject*>> OnGameObjectMouseUp;
    static inline engine::ProcessLocal<engine::Event<engine::GameObject*>> OnGameObjectMouseButton;

    // Raise the event with `go` if anyone listens.
    static void EmitOnGameObjectMouseDown(engine::GameObject* go);
    static void EmitOnGameObjectMouseUp(engine::GameObject* go);
    static void EmitOnGameObjectMouseButton(engine::GameObject* go);

    void Update() override;

private:
    // The object under the pointer, or nullptr.
    engine::GameObject* ObjectUnderPointer() const;

};
