// Base of everything that lives in a scene (game objects and components) and
// the weak handle that game code keeps to them.
//
// Every Object owns a small shared "alive" flag. A Ref<T> holds the pointer and
// a share of that flag, so once the engine destroys the object every Ref to it
// reads as empty instead of dangling. Static `Instance` fields of game classes
// are `static inline Ref<T> Instance;` for exactly this reason.
#pragma once

#include <concepts>
#include <cstddef>
#include <memory>

// Component statics (singleton Refs and the like) are process-local values.
#include "platform/process_state.h"

namespace engine {

class Engine;

class Object {
public:
    Object() : alive_(std::make_shared<bool>(true)) {}
    // A copy is a new object: it gets its own flag, never the original's.
    Object(const Object&) : alive_(std::make_shared<bool>(true)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { *alive_ = false; }

    // False once the engine has destroyed the object (its memory may still be
    // valid until the end of the frame, but nothing may use it).
    bool alive() const { return *alive_; }
    const std::shared_ptr<bool>& aliveToken() const { return alive_; }

private:
    friend class Engine;
    void MarkDestroyed() { *alive_ = false; }

    std::shared_ptr<bool> alive_;
};

// Weak handle to an Object-derived T. Empty when made from nullptr or once the
// object was destroyed. Compares by the object it currently points to, so a
// handle to a destroyed object equals nullptr.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) token_ = p->aliveToken();
        else ptr_ = nullptr;
    }
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& other) : ptr_(other.get()) {
        if (ptr_) token_ = other.token_;
    }

    T* get() const { return token_ && *token_ ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    void Reset() { ptr_ = nullptr; token_.reset(); }

    template <class U>
    bool operator==(const Ref<U>& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

private:
    template <class U> friend class Ref;
    T* ptr_ = nullptr;
    std::shared_ptr<bool> token_;
};

}  // namespace engine
