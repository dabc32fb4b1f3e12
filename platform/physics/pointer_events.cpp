// Pointer over colliders: OnMouseDown / Drag / Up / UpAsButton on the object
// under the pointer, found with a ray from the main camera.
#include "platform/camera.h"
#include "platform/physics/world_impl.h"

namespace engine {

using namespace physics_detail;

namespace {

Collider* ColliderUnderPointer(PhysicsWorld& world) {
    Engine& engine = world.engine();
    Camera* camera = Camera::main(engine);
    if (!camera) return nullptr;
    RaycastHit hit;
    const Ray ray = camera->ScreenPointToRay(engine.input().mousePosition());
    const float reach = camera->farClipPlane - camera->nearClipPlane;
    const int layers = camera->cullingMask & Physics::DefaultRaycastLayers;
    return world.Raycast(ray, hit, reach, layers, QueryTriggerInteraction::UseGlobal) ? hit.collider : nullptr;
}

}  // namespace

void PhysicsWorld::UpdatePointer() {
    const Input& input = engine_.input();
    const bool down = input.GetMouseButtonDown(0), held = input.GetMouseButton(0), up = input.GetMouseButtonUp(0);
    Ref<Collider>& pressed = impl_->pressed;
    if (down) {
        pressed = Ref<Collider>(ColliderUnderPointer(*this));
        if (pressed) SendMouse(MouseMessage::Down, pressed->gameObject());
        return;
    }
    if (held) {
        if (pressed) SendMouse(MouseMessage::Drag, pressed->gameObject());
        return;
    }
    if (up && pressed) {
        Ref<Collider> released = pressed;
        pressed.Reset();
        Collider* under = ColliderUnderPointer(*this);
        if (!released) return;
        SendMouse(MouseMessage::Up, released->gameObject());
        if (released && under == released.get()) SendMouse(MouseMessage::UpAsButton, released->gameObject());
    }
}

}  // namespace engine
