/*
 * Works on a transform's direct children and on renderer boxes. Both clearing calls walk a list
 * collected beforehand, so removing objects cannot disturb the loop. The size helpers read
 * renderer bounds, and Encapsulation merges them when there are several.
 */
#include "ui/extensions.h"

#include "platform/engine.h"
#include "platform/render_component.h"

namespace BaseModule {

namespace {

std::vector<engine::GameObject*> ChildObjects(engine::Transform& transform) {
    std::vector<engine::GameObject*> children;
    // The pointers do not own the objects, so the list is meant for immediate use.
    for (int i = 0; i < transform.childCount(); ++i) children.push_back(&transform.GetChild(i).gameObject());
    return children;
}

}  // namespace

void Extensions::Clear(engine::Transform& transform) {
    for (engine::GameObject* child : ChildObjects(transform)) child->engine().Destroy(*child);
}

void Extensions::ClearImmediate(engine::Transform& transform) {
    // Collected first: destroying at once takes each child out of the list.
    for (engine::GameObject* child : ChildObjects(transform)) child->engine().DestroyImmediate(*child);
}

std::vector<engine::Transform*> Extensions::GetAllChildren(engine::Transform& transform) {
    std::vector<engine::Transform*> children;
    for (int i = 0; i < transform.childCount(); ++i) children.push_back(&transform.GetChild(i));
    return children;
}

engine::Vector3 Extensions::GetTotalSize(const engine::GameObject& gameObject) {
    std::vector<engine::Bounds> boxes;
    for (const engine::Renderer* r : gameObject.GetComponentsInChildren<engine::Renderer>())
        boxes.push_back(r->bounds());
    return boxes.empty() ? engine::Vector3{} : Encapsulation(boxes).size();
}

engine::Vector3 Extensions::GetSize(const engine::GameObject& gameObject) {
    const engine::Renderer* r = gameObject.GetComponent<engine::Renderer>();
    return r ? r->bounds().size() : engine::Vector3{};
}

engine::Rect Extensions::ToRect(const engine::Bounds& bounds) {
    engine::Vector3 min = bounds.min();
    engine::Vector3 size = bounds.size();
    // Depth is dropped: a box from (1, 2, 3) to (4, 6, 9) gives x 1, y 2, width 3, height 4.
    return {min.x, min.y, size.x, size.y};
}

engine::Bounds Extensions::Encapsulation(std::span<const engine::Bounds> bounds) {
    // front() and subspan(1) below need at least one element.
    if (bounds.empty()) return {};
    // Starts from a real box, so the result is not stretched to take in a default-made one.
    engine::Bounds all = bounds.front();
    for (const auto& b : bounds.subspan(1)) all.Encapsulate(b);
    return all;
}

}  // namespace BaseModule
