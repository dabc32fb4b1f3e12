// GameObject: activity and component attachment.
#include "platform/engine.h"

namespace engine {

// Puts the Transform into components_ directly, without the version bump and sync that Attach
// performs.
GameObject::GameObject(Engine& engine, std::string objectName) : name(std::move(objectName)), engine_(&engine) {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    if (!alive()) return false;
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) return false;
        // The template flag counts only on the root, and makes the whole tree below it inactive.
        if (!o->parent_ && o->template_) return false;
    }
    return true;
}

// Unlike activeInHierarchy, this ignores templates and whether the object is alive.
bool GameObject::activeForLookup() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

bool GameObject::isTemplate() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->template_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroying_ || !alive()) return;
    activeSelf_ = active;
    ++engine_->structureVersion_;
    engine_->SyncTree(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // Taken first, because the pointer is moved into components_ below. An object being destroyed
    // still takes ownership, but the component is not synced.
    Component& c = *component;
    c.gameObject_ = this;
    componentTagBits_ |= c.typeTagBits();
    components_.push_back(std::move(component));
    ++engine_->structureVersion_;
    if (!destroying_) engine_->SyncComponent(c);
}

}  // namespace engine
