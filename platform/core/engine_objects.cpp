// Engine: creating, copying, finding and destroying objects, and delivering
// the lifecycle hooks (Awake, OnEnable, OnDisable, OnDestroy).
#include <algorithm>
#include <cstdlib>
#include <exception>

#include "platform/core/engine_internal.h"

namespace engine {

using detail::Guarded;

Engine::Engine() = default;

Engine::~Engine() {
    // Makes LoadScreen refuse requests from the OnDestroy hooks that run below.
    shuttingDown_ = true;
    pendingScreen_.clear();
    // The roots go last to first, with full hooks. The guard ends the loop if OnDestroy keeps
    // creating new roots.
    for (int guard = 0; !roots_.empty() && guard < 100000; ++guard) DestroyImmediate(*roots_.back());
    for (std::size_t i = 0; i < tasks_.size(); ++i) StopTask(*tasks_[i]);
    tasks_.clear();
    delayed_.clear();
    destroyQueue_.clear();
    // Frees the objects while the services still exist. The loop after it drops the services
    // newest first, an order clear() does not promise.
    FlushGraveyard();
    while (!services_.empty()) services_.pop_back();
}

// ---- creation ----

GameObject& Engine::NewObject(std::string name, GameObject* parent, bool asTemplate) {
    std::unique_ptr<GameObject> owned(new GameObject(*this, std::move(name)));
    GameObject& object = *owned;
    object.template_ = asTemplate;
    object.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(std::move(owned));
    // Every change to the tree raises this counter, which caches such as the camera list compare
    // against.
    ++structureVersion_;
    return object;
}

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent ? &parent->gameObject() : nullptr, false);
}

GameObject& Engine::CreateTemplate(std::string name) { return NewObject(std::move(name), nullptr, true); }

// Builds a detached copy and records each original with its copy in the map. No hook runs here,
// and template_ and keepOnLoad_ are not carried over, so a copy of a template is an ordinary
// object.
std::unique_ptr<GameObject> Engine::CopyTree(const GameObject& original, CloneMap& map) {
    std::unique_ptr<GameObject> copy(new GameObject(*this, original.name));
    copy->tag = original.tag;
    copy->layer = original.layer;
    copy->activeSelf_ = original.activeSelf_;
    map.Add(&original, copy.get());
    map.Add(original.transform_, copy->transform_);
    copy->transform_->localPosition = original.transform_->localPosition;
    copy->transform_->localRotation = original.transform_->localRotation;
    copy->transform_->localScale = original.transform_->localScale;
    for (const auto& c : original.components_) {
        // The new object already has its own Transform, whose values were copied above. Components
        // being destroyed are left out.
        if (c->isTransform_ || c->destroying_) continue;
        std::unique_ptr<Component> clone = c->Clone();
        // A component that cannot be cloned is reported and skipped; the rest of the tree is still
        // copied.
        if (!clone) {
            LogError("Instantiate: a component of \"" + original.name +
                     "\" cannot be copied (it does not derive from ComponentOf)");
            continue;
        }
        clone->gameObject_ = copy.get();
        map.Add(c.get(), clone.get());
        copy->componentTagBits_ |= clone->typeTagBits();
        copy->components_.push_back(std::move(clone));
    }
    for (const auto& child : original.children_) {
        if (child->destroying_) continue;
        auto childCopy = CopyTree(*child, map);
        childCopy->parent_ = copy.get();
        copy->children_.push_back(std::move(childCopy));
    }
    return copy;
}

GameObject& Engine::InstantiateObject(const GameObject& original, Transform* parent, const Vector3* position,
                                      const Quaternion* rotation, CloneMap& map) {
    std::unique_ptr<GameObject> owned = CopyTree(original, map);
    GameObject& copy = *owned;
    copy.name += "(Clone)";
    GameObject* parentObject = parent ? &parent->gameObject() : nullptr;
    copy.parent_ = parentObject;
    (parentObject ? parentObject->children_ : roots_).push_back(std::move(owned));
    ++structureVersion_;
    // Done after the parent is set, because these are world values, and before SyncTree, so that
    // Awake already sees the final place.
    if (position) copy.transform().SetPosition(*position);
    if (rotation) copy.transform().SetRotation(*rotation);

    std::vector<Ref<Component>> components;
    // References are remapped once the whole tree is copied, since a component may point to one
    // copied later. This precedes the hooks, so that Awake does not work on the original's
    // objects.
    CollectComponents(copy, components);
    for (auto& ref : components)
        if (Component* c = ref.get()) Guarded(callDepth_, "RemapReferences", [&] { c->RemapReferences(map); });
    SyncTree(copy);
    return copy;
}

GameObject& Engine::Instantiate(const GameObject& original, Transform* parent) {
    CloneMap map;
    return InstantiateObject(original, parent, nullptr, nullptr, map);
}

GameObject& Engine::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    CloneMap map;
    return InstantiateObject(original, parent, &position, &rotation, map);
}

Component* Engine::InstantiateComponent(const Component& original, Transform* parent, const Vector3* position,
                                        const Quaternion* rotation) {
    // Copies the whole object and then looks up the clone of the component asked for. By then the
    // copy is in the scene and its hooks may have run.
    CloneMap map;
    InstantiateObject(original.gameObject(), parent, position, rotation, map);
    Object* copy = map.Find(&original);
    if (!copy) {
        LogError("Instantiate: the component asked for cannot be copied (it does not derive from ComponentOf)");
        // The caller was promised a component and there is none to return, so the program ends
        // here.
        std::abort();
    }
    return static_cast<Component*>(copy);
}

// ---- hierarchy ----

Engine::FoundByType& Engine::FoundSlot(std::type_index type, bool includeInactive) const {
    // The type and the includeInactive flag form the key together, so one type can hold two slots.
    for (FoundByType& slot : foundByType_)
        if (slot.type == type && slot.includeInactive == includeInactive) return slot;
    // A few types are looked up again and again; others take turns in the
    // last slots.
    constexpr std::size_t kSlots = 16;
    FoundByType fresh;
    fresh.type = type;
    fresh.includeInactive = includeInactive;
    if (foundByType_.size() < kSlots) return foundByType_.emplace_back(fresh);
    // With all 16 slots in use, the slot whose turn it is gets overwritten, results included. The
    // turn wraps round: after slot 15 comes (15 + 1) % 16 = 0.
    FoundByType& slot = foundByType_[nextFoundSlot_];
    nextFoundSlot_ = (nextFoundSlot_ + 1) % kSlots;
    slot = fresh;
    return slot;
}

// The returned list owns the object; erasing its entry there without moving the pointer out first
// deletes the object.
std::vector<std::unique_ptr<GameObject>>& Engine::SiblingsOf(const GameObject& object) {
    return object.parent_ ? object.parent_->children_ : roots_;
}

// Moves ownership from one list to the other; the object's address does not change, so pointers to
// it stay good. No hooks are delivered here, although the move can change whether the object is
// active in the hierarchy.
void Engine::MoveObject(GameObject& object, GameObject* newParent, int siblingIndex) {
    auto& from = SiblingsOf(object);
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == from.end()) return;  // already released
    ++structureVersion_;
    std::unique_ptr<GameObject> owned = std::move(*it);
    // Erased before the target index is worked out, so siblingIndex counts the list without this
    // object: moving A to 2 in A, B, C leaves B, C and then gives B, C, A.
    from.erase(it);
    if (newParent) {
        // Both flags matter for roots only, and a child follows the root it sits under.
        object.template_ = false;
        object.keepOnLoad_ = false;
    } else if (object.parent_ != nullptr) {
        // Leaving a tree for the root keeps that tree's place across loads.
        GameObject* root = object.parent_;
        while (root->parent_) root = root->parent_;
        object.keepOnLoad_ = root->keepOnLoad_;
    }
    object.parent_ = newParent;
    auto& to = newParent ? newParent->children_ : roots_;
    // A negative index means the end, and one past the end is cut back to it.
    std::size_t at = siblingIndex < 0 ? to.size() : std::min<std::size_t>(static_cast<std::size_t>(siblingIndex), to.size());
    to.insert(to.begin() + static_cast<long>(at), std::move(owned));
}

void Engine::CollectComponents(GameObject& root, std::vector<Ref<Component>>& out) const {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->components_)
            if (!c->isTransform_) out.emplace_back(c.get());
        // Pushed in reverse so that the first child is popped first. Parents come before their
        // children and siblings keep their order, which sets the order of Awake and OnEnable in
        // SyncTree.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
}

// ---- lifecycle ----

void Engine::SyncComponent(Component& c) {
    if (c.isTransform_ || c.destroying_ || !c.alive()) return;
    // During a build the component is only noted, and EndBuild calls this again for it.
    if (buildDepth_ > 0) {
        deferred_.emplace_back(&c);
        return;
    }
    GameObject& go = *c.gameObject_;
    if (go.destroying_) return;
    bool active = go.activeInHierarchy();
    // Awake needs an active object but not an enabled component, and runs once. The flag is set
    // before the call, so a SetEnabled inside Awake cannot start it a second time.
    if (active && !c.awoken_) {
        c.awoken_ = true;
        Guarded(callDepth_, "Awake", [&] { c.Awake(); });
        // Awake may have destroyed the component or its object, or switched the object off, so
        // everything is checked again.
        if (!c.alive() || c.destroying_ || go.destroying_) return;
        active = go.activeInHierarchy();
    }
    const bool want = active && c.enabled_;
    if (want && !c.enabledDelivered_) {
        // The state is recorded before the hook runs, so a component that disables itself in
        // OnEnable gets its OnDisable from the nested call.
        c.enabledDelivered_ = true;
        ++structureVersion_;
        Register(c);
        // startQueued_ keeps a component that is switched off and on before its Start from being
        // queued twice.
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            pendingStart_.emplace_back(&c);
        }
        Guarded(callDepth_, "OnEnable", [&] { c.OnEnable(); });
    } else if (!want && c.enabledDelivered_) {
        c.enabledDelivered_ = false;
        ++structureVersion_;
        Unregister(c);
        Guarded(callDepth_, "OnDisable", [&] { c.OnDisable(); });
    }
    // Routines stop when the object becomes inactive. Disabling just the component leaves them
    // running.
    if (c.alive() && !go.activeInHierarchy()) StopAllCoroutines(c);
}

void Engine::SyncTree(GameObject& root) {
    // The list holds Refs because a hook may destroy components that come later in it.
    std::vector<Ref<Component>> components;
    CollectComponents(root, components);
    for (auto& ref : components)
        if (Component* c = ref.get()) SyncComponent(*c);
}

// registryIndex_ is the component's place in enabled_, or negative when it has none, so a repeated
// call does nothing. New entries go to the end, which makes updates run in the order of enabling.
void Engine::Register(Component& c) {
    if (c.registryIndex_ >= 0) return;
    c.registryIndex_ = static_cast<int>(enabled_.size());
    enabled_.push_back(&c);
}

void Engine::Unregister(Component& c) {
    if (c.registryIndex_ < 0) return;
    // Leaves a hole instead of erasing, because erasing would shift the indexes stored in other
    // components and upset a walk in progress.
    enabled_[static_cast<std::size_t>(c.registryIndex_)] = nullptr;
    c.registryIndex_ = -1;
    registryHoles_ = true;
}

void Engine::CompactRegistry() {
    if (iterating_ > 0 || !registryHoles_) return;
    std::erase(enabled_, nullptr);
    // The stored indexes must follow the move: A, hole, C becomes A, C, and C goes from 2 to 1.
    for (std::size_t i = 0; i < enabled_.size(); ++i) enabled_[i]->registryIndex_ = static_cast<int>(i);
    registryHoles_ = false;
}

void Engine::RunPendingStarts() {
    // A Start may enable further components, which queue for the next round. After 16 rounds the
    // rest stay queued for the next call, so a chain without end cannot hang the frame.
    for (int round = 0; round < 16 && !pendingStart_.empty(); ++round) {
        std::vector<Ref<Component>> batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c) continue;
            // Cleared before the checks, so a component disabled before its Start can be queued
            // again when it is next enabled.
            c->startQueued_ = false;
            if (c->started_ || !c->enabledDelivered_ || c->destroying_) continue;
            c->started_ = true;
            Guarded(callDepth_, "Start", [&] { c->Start(); });
        }
    }
}

// Scopes may nest; the hooks wait for the outermost one to close.
Engine::BuildScope::BuildScope(Engine& e) : engine_(e) { ++engine_.buildDepth_; }

Engine::BuildScope::~BuildScope() { engine_.EndBuild(); }

void Engine::EndBuild() {
    if (--buildDepth_ > 0) return;
    // The depth is back to 0 here, so SyncComponent delivers instead of deferring again. The list
    // is moved out first because a hook may open a scope of its own and fill deferred_ anew.
    std::vector<Ref<Component>> pending = std::move(deferred_);
    deferred_.clear();
    for (auto& ref : pending)
        if (Component* c = ref.get()) SyncComponent(*c);
}

// ---- destruction ----

void Engine::Destroy(GameObject& object, float delay) {
    if (!object.alive() || object.destroying_) return;
    // Only queues the object, which keeps running until RunDestroyQueue. The delay counts in
    // scaled time, so it does not pass while timeScale is 0. A second request is harmless: by then
    // the Ref is empty.
    destroyQueue_.push_back(std::make_unique<detail::PendingDestroy>(
        detail::PendingDestroy{Ref<GameObject>(&object), {}, time_ + std::max(0.0f, delay)}));
}

void Engine::Destroy(Component& component, float delay) {
    if (component.isTransform_) {
        LogError("Destroy: the Transform of \"" + component.gameObject().name +
                 "\" cannot be destroyed alone; destroy the GameObject");
        return;
    }
    if (!component.alive() || component.destroying_) return;
    destroyQueue_.push_back(std::make_unique<detail::PendingDestroy>(
        detail::PendingDestroy{{}, Ref<Component>(&component), time_ + std::max(0.0f, delay)}));
}

// Runs the hooks before returning, but the memory stays until FlushGraveyard, so a component may
// destroy its own object this way.
void Engine::DestroyImmediate(GameObject& object) { Teardown(object); }

void Engine::DestroyImmediate(Component& component) { TeardownComponent(component); }

void Engine::Teardown(GameObject& root) {
    if (!root.alive() || root.destroying_) return;
    ++structureVersion_;
    // The list grows while it is walked, hence the index; it ends up holding the whole tree,
    // parents before children.
    std::vector<GameObject*> objects{&root};
    for (std::size_t i = 0; i < objects.size(); ++i)
        for (const auto& child : objects[i]->children_) objects.push_back(child.get());
    // The whole tree is marked before any hook runs, so a hook that destroys part of it again
    // returns at the check above.
    for (GameObject* o : objects) o->destroying_ = true;

    std::vector<Ref<Component>> components;
    for (GameObject* o : objects)
        for (const auto& c : o->components_)
            if (!c->isTransform_) components.emplace_back(c.get());
    // Every OnDisable comes before the first OnDestroy, so the former can still use the other
    // components of the tree.
    for (auto& ref : components) {
        Component* c = ref.get();
        if (!c || !c->enabledDelivered_) continue;
        c->enabledDelivered_ = false;
        Unregister(*c);
        Guarded(callDepth_, "OnDisable", [&] { c->OnDisable(); });
    }
    for (auto& ref : components) {
        Component* c = ref.get();
        if (!c) continue;
        StopAllCoroutines(*c);
        CancelInvokesOf(*c);
        // A component that never had Awake gets no OnDestroy either.
        if (c->awoken_ && !c->destroying_) {
            c->destroying_ = true;
            Guarded(callDepth_, "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    Release(root);
}

void Engine::Release(GameObject& root) {
    auto& siblings = SiblingsOf(root);
    // Takes the tree out of its owner's list. If it is not found there, nothing is handed to the
    // graveyard below.
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &root; });
    std::unique_ptr<GameObject> owned;
    if (it != siblings.end()) {
        owned = std::move(*it);
        siblings.erase(it);
    }
    // Everything below, including objects made during OnDestroy, dies now.
    std::vector<GameObject*> objects{&root};
    // Walked afresh, because hooks may have added children since Teardown made its list. Routines
    // and delayed calls are cancelled again for the same reason.
    for (std::size_t i = 0; i < objects.size(); ++i)
        for (const auto& child : objects[i]->children_) objects.push_back(child.get());
    for (GameObject* o : objects) {
        o->destroying_ = true;
        for (const auto& c : o->components_) {
            c->destroying_ = true;
            c->enabledDelivered_ = false;
            Unregister(*c);
            StopAllCoroutines(*c);
            CancelInvokesOf(*c);
            // From here on a Ref to the component gives null, although its memory still exists.
            c->MarkDestroyed();
        }
        o->MarkDestroyed();
    }
    // The parent may be freed before this object, so the pointer must not outlive the link.
    root.parent_ = nullptr;
    // The memory goes when the frame ends (or the engine does), never under a
    // caller that may still be running inside the object.
    if (owned) graveyardObjects_.push_back(std::move(owned));
}

void Engine::TeardownComponent(Component& c) {
    if (c.isTransform_) {
        LogError("DestroyImmediate: the Transform of \"" + c.gameObject().name +
                 "\" cannot be destroyed alone; destroy the GameObject");
        return;
    }
    if (!c.alive() || c.destroying_) return;
    ++structureVersion_;
    // The hooks below may destroy the whole object, which releases this component too; the Ref
    // shows whether that happened.
    Ref<Component> ref(&c);
    c.destroying_ = true;
    if (c.enabledDelivered_) {
        c.enabledDelivered_ = false;
        Unregister(c);
        Guarded(callDepth_, "OnDisable", [&] { c.OnDisable(); });
    }
    StopAllCoroutines(c);
    CancelInvokesOf(c);
    if (c.awoken_) Guarded(callDepth_, "OnDestroy", [&] { c.OnDestroy(); });
    if (!ref) return;  // its object went with it
    // Repeated because OnDestroy may have started routines or delayed calls of its own.
    StopAllCoroutines(c);
    CancelInvokesOf(c);
    c.MarkDestroyed();
    auto& list = c.gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it == list.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    graveyardComponents_.push_back(std::move(owned));
}

void Engine::FlushGraveyard() {
    // Frees nothing while a frame, a guarded call or a routine is running, since its code may
    // belong to a dead object.
    if (inStep_ || callDepth_ > 0 || resumeDepth_ > 0) return;
    while (!graveyardObjects_.empty() || !graveyardComponents_.empty()) {
        // The lists are moved out first, so a destructor that adds to the graveyard fills a fresh
        // list, which the next pass frees. At the end of each pass the components go before the
        // objects, in reverse order of declaration.
        auto objects = std::move(graveyardObjects_);
        auto components = std::move(graveyardComponents_);
        graveyardObjects_.clear();
        graveyardComponents_.clear();
    }
}

void Engine::RunDestroyQueue() {
    for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
        std::vector<std::unique_ptr<detail::PendingDestroy>> due;
        // Entries not yet due move to the front, and both groups keep their order. With time_ at 5
        // and due times 5, 7 and 4.5, the 7 stays and the entries for 5 and 4.5 run in that order.
        auto split = std::stable_partition(destroyQueue_.begin(), destroyQueue_.end(),
                                           [&](const auto& d) { return d->due > time_ + 1e-9; });
        if (split == destroyQueue_.end()) break;
        due.assign(std::make_move_iterator(split), std::make_move_iterator(destroyQueue_.end()));
        // Taken off the queue before any hook runs, because OnDestroy may call Destroy and grow
        // it. Such entries go in a later round of this frame, and after 16 rounds in the next
        // frame.
        destroyQueue_.erase(split, destroyQueue_.end());
        for (auto& d : due) {
            if (GameObject* o = d->object.get()) DestroyImmediate(*o);
            else if (Component* c = d->component.get()) DestroyImmediate(*c);
        }
    }
}

// ApplyScreenLoad looks at roots alone, so the flag goes on the root and the whole tree around the
// object is kept.
void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    root->keepOnLoad_ = true;
}

// ---- searches ----

GameObject* Engine::Find(std::string_view nameOrPath) const {
    while (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    std::size_t slash = nameOrPath.find('/');
    // A plain name matches an object at any depth, while a path has to begin at a root.
    if (slash == std::string_view::npos) {
        GameObject* found = nullptr;
        VisitObjects([&](GameObject& o) {
            if (o.name == nameOrPath) found = &o;
            return found == nullptr;
        }, false);
        return found;
    }
    // For Menu/Panel/Title, first is Menu and rest is Panel/Title. When a root of that name has no
    // active match, the next root with the same name is tried.
    std::string_view first = nameOrPath.substr(0, slash), rest = nameOrPath.substr(slash + 1);
    for (const auto& root : roots_) {
        if (root->name != first || !root->activeInHierarchy() || root->destroying_) continue;
        if (Transform* t = root->transform().Find(rest))
            if (t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    VisitObjects([&](GameObject& o) {
        if (o.tag == tag) found = &o;
        return found == nullptr;
    }, false);
    return found;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    VisitObjects([&](GameObject& o) {
        if (o.tag == tag) out.push_back(&o);
        return true;
    }, false);
    return out;
}

// Unfiltered: inactive roots and templates are in the list as well.
std::vector<GameObject*> Engine::GetRootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

}  // namespace engine
