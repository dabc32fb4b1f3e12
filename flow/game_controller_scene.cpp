/*
 * Searches a transform tree by object name; each child's whole subtree is tried before its next
 * sibling, so an earlier branch's deep match wins.
 */
#include "flow/game_controller_scene.h"

namespace flow_scene {

engine::Transform* FindDescendant(const engine::Transform& root, std::string_view name) {
    for (int i = 0; i < root.childCount(); ++i) {
        engine::Transform& child = root.GetChild(i);
        if (child.gameObject().name == name) return &child;
        if (engine::Transform* below = FindDescendant(child, name)) return below;
    }
    return nullptr;
}

}  // namespace flow_scene
