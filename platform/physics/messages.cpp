// Delivery of physics messages to the enabled components of an object.
#include <vector>

#include "platform/physics/world_impl.h"

namespace engine::physics_detail {
namespace {

std::vector<Ref<Component>> Receivers(GameObject& object) {
    std::vector<Ref<Component>> out;
    for (const auto& component : object.components())
        if (component->isActiveAndEnabled()) out.emplace_back(component.get());
    return out;
}

}  // namespace

void SendTrigger(int kind, GameObject& to, GameObject* alsoTo, Collider& other) {
    std::vector<Ref<Component>> receivers = Receivers(to);
    if (alsoTo && alsoTo != &to)
        for (Ref<Component>& r : Receivers(*alsoTo)) receivers.push_back(r);
    Ref<Collider> otherRef(&other);
    for (Ref<Component>& receiver : receivers) {
        // A handler may have disabled or destroyed the rest.
        if (!receiver || !receiver->isActiveAndEnabled() || !otherRef) continue;
        switch (kind) {
        case kEnter: receiver->OnTriggerEnter(other); break;
        case kStay: receiver->OnTriggerStay(other); break;
        default: receiver->OnTriggerExit(other); break;
        }
    }
}

void SendMouse(MouseMessage message, GameObject& to) {
    for (Ref<Component>& receiver : Receivers(to)) {
        if (!receiver || !receiver->isActiveAndEnabled()) continue;
        switch (message) {
        case MouseMessage::Down: receiver->OnMouseDown(); break;
        case MouseMessage::Drag: receiver->OnMouseDrag(); break;
        case MouseMessage::Up: receiver->OnMouseUp(); break;
        case MouseMessage::UpAsButton: receiver->OnMouseUpAsButton(); break;
        }
    }
}

}  // namespace engine::physics_detail
