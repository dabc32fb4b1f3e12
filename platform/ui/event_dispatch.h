// Delivering UI events to the components that implement an interface.
#pragma once

#include <vector>

#include "platform/gameobject.h"
#include "platform/object.h"

namespace ui::detail {

// Calls fn(handler) on every enabled component of `object` implementing I.
// Returns whether any did. Safe when handlers change the object.
template <class I, class F>
bool Execute(engine::GameObject* object, F&& fn) {
    if (!object || !object->alive() || !object->activeInHierarchy()) return false;
    std::vector<engine::Ref<engine::Component>> targets;
    for (const auto& c : object->components())
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    bool any = false;
    for (auto& ref : targets) {
        engine::Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        fn(*dynamic_cast<I*>(c));
        any = true;
    }
    return any;
}

// Whether `object` has an enabled component implementing I.
template <class I>
bool Handles(const engine::GameObject* object) {
    if (!object || !object->alive()) return false;
    for (const auto& c : object->components())
        if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// The first object at or above `object` that handles I.
template <class I>
engine::GameObject* FindHandlerUp(engine::GameObject* object) {
    for (engine::GameObject* o = object; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (Handles<I>(o)) return o;
    return nullptr;
}

}  // namespace ui::detail
