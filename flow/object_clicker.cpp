/*
 * Polls mouse button 0 once a frame and turns it into process-wide events that carry the object a
 * ray through the pointer meets. Update chooses the event, ObjectUnderPointer finds the object,
 * and the static emitters raise it, so they can also be called without a ray.
 */
#include "flow/object_clicker.h"

#include "platform/camera.h"
#include "platform/physics.h"

void ObjectClicker::EmitOnGameObjectMouseDown(engine::GameObject* go) {
    if (OnGameObjectMouseDown->HasHandlers()) OnGameObjectMouseDown->Invoke(go);
}

void ObjectClicker::EmitOnGameObjectMouseUp(engine::GameObject* go) {
    if (OnGameObjectMouseUp->HasHandlers()) OnGameObjectMouseUp->Invoke(go);
}

void ObjectClicker::EmitOnGameObjectMouseButton(engine::GameObject* go) {
    if (OnGameObjectMouseButton->HasHandlers()) OnGameObjectMouseButton->Invoke(go);
}

engine::GameObject* ObjectClicker::ObjectUnderPointer() const {
    engine::Camera* camera = engine::Camera::main(engine());
    if (!camera) return nullptr;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(engine(), camera->ScreenPointToRay(engine().input().mousePosition()), hit, RayLength))
        return nullptr;
    return hit.collider ? &hit.collider->gameObject() : nullptr;
}

void ObjectClicker::Update() {
    const engine::Input& input = engine().input();
    const bool pressed = input.GetMouseButtonDown(0);
    if (pressed) {
        if (engine::GameObject* go = ObjectUnderPointer()) EmitOnGameObjectMouseDown(go);
    } else if (input.GetMouseButtonUp(0)) {
        if (engine::GameObject* go = ObjectUnderPointer()) EmitOnGameObjectMouseUp(go);
    }
    // Casts its own ray after the down or up handlers have run, so the held event reports what
    // lies under the pointer then.
    if (input.GetMouseButton(0))
        if (engine::GameObject* go = ObjectUnderPointer()) EmitOnGameObjectMouseButton(go);
}
