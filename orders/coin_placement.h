// Where a coin of a coin burst sits, in its parent's space. Coins may be UI
// elements (a RectTransform under a canvas: placed by anchored position, and
// their world position is a screen pixel) or plain scene objects (placed by
// local position); these helpers hide the difference.
#pragma once

#include <optional>

#include "platform/math.h"
#include "platform/transform.h"

namespace orders {

// The object's place in its parent: the anchored position of a UI element,
// else the local position.
engine::Vector3 LocalPlace(const engine::Transform& object);
void SetLocalPlace(engine::Transform& object, engine::Vector3 place);

// The place in `object`'s parent at which `object` would sit on `target`'s
// pivot (UI) or position (scene objects); nothing when it cannot be worked
// out (a UI element whose parent is collapsed or not under a canvas).
std::optional<engine::Vector3> PlaceOver(const engine::Transform& object, const engine::Transform& target);

}  // namespace orders
