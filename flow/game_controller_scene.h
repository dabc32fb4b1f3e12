// Small scene helpers of the game controller: switching optional objects on
// and off, and finding a named object below a transform. Every helper accepts
// an empty reference and then does nothing, because the game screen may leave
// any of these objects out.
#pragma once

#include <string_view>

#include "platform/engine.h"

namespace flow_scene {

inline void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

template <class T>
    requires std::derived_from<T, engine::Component>
inline void SetActive(const engine::Ref<T>& component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

// The first object called `name` below `root` (depth first, inactive ones
// included, `root` itself excluded); nullptr when there is none.
engine::Transform* FindDescendant(const engine::Transform& root, std::string_view name);

}  // namespace flow_scene
