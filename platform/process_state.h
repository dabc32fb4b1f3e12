// Process-wide state that a test can wipe as a whole, as if the process had
// been started again. Every such value is a ProcessLocal<T>: it registers
// itself when it is constructed and ProcessState::ResetAll() puts it back to
// the value it was declared with, so no default is ever written twice.
//
//   static inline engine::ProcessLocal<engine::Ref<GameController>> Instance;
//   static inline engine::ProcessLocal<int> CurGemIndex{-1};
//
// A ProcessLocal reads like the value it holds: it converts to T&, assigns
// from anything T assigns from and compares like T. `->` reaches T's members,
// or, when T is a handle (Ref<U>, unique_ptr<U>), the object behind it, and
// then get(), `*` and the truth test are the handle's too; value() is always
// the held value itself.
#pragma once

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

// The registry. Values reset in the order they were constructed; a value
// constructed while ResetAll runs already holds its initial value, so that
// pass leaves it alone and the next one includes it.
class ProcessState {
public:
    static void ResetAll();

    // One registered value: how to put it back to its initial state.
    class Entry {
    public:
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

    protected:
        Entry();
        ~Entry();
        virtual void ResetToInitial() = 0;

    private:
        friend class ProcessState;
    };
};

inline void ResetProcessState() { ProcessState::ResetAll(); }

template <class T>
class ProcessLocal final : private ProcessState::Entry {
    static constexpr bool IsHandle = requires(T& v) {
        v.operator->();
        v.get();
    };

public:
    ProcessLocal() : value_(), initial_([] { return T(); }) {}
    // The arguments are kept and build the value again at every reset.
    template <class First, class... Rest>
        requires std::constructible_from<T, const std::decay_t<First>&, const std::decay_t<Rest>&...>
    explicit ProcessLocal(First&& first, Rest&&... rest)
        : value_(first, rest...),
          initial_([first = std::decay_t<First>(std::forward<First>(first)),
                    ... rest = std::decay_t<Rest>(std::forward<Rest>(rest))] { return T(first, rest...); }) {}

    // The held value itself.
    T& value() { return value_; }
    const T& value() const { return value_; }
    // A handle's get() (the object behind a Ref or unique_ptr), so that
    // `Instance.get()` reads as it did on the bare handle; else the value.
    decltype(auto) get() const {
        if constexpr (IsHandle) return value_.get();
        else return (value_);
    }
    decltype(auto) get() {
        if constexpr (IsHandle) return value_.get();
        else return (value_);
    }
    operator T&() { return value_; }
    operator const T&() const { return value_; }

    // A handle forwards to its object; anything else to itself.
    decltype(auto) operator->() {
        if constexpr (IsHandle) return (value_);
        else return &value_;
    }
    decltype(auto) operator->() const {
        if constexpr (IsHandle) return (value_);
        else return &value_;
    }
    decltype(auto) operator*() const
        requires IsHandle
    {
        return *value_;
    }
    // Contextual truth for handles (if (!Instance) ...); plain values convert.
    explicit operator bool() const
        requires IsHandle
    {
        return static_cast<bool>(value_);
    }

    // Assigns the other's value; each keeps its own initial value.
    ProcessLocal& operator=(const ProcessLocal& other) {
        value_ = other.value_;
        return *this;
    }
    ProcessLocal& operator=(const T& value) {
        value_ = value;
        return *this;
    }
    ProcessLocal& operator=(T&& value) {
        value_ = std::move(value);
        return *this;
    }
    template <class U>
        requires(!std::same_as<std::remove_cvref_t<U>, T> && !std::same_as<std::remove_cvref_t<U>, ProcessLocal> &&
                 std::assignable_from<T&, U&&>)
    ProcessLocal& operator=(U&& value) {
        value_ = std::forward<U>(value);
        return *this;
    }

    template <class U>
        requires(!std::same_as<std::remove_cvref_t<U>, ProcessLocal>)
    bool operator==(const U& other) const
        requires requires(const T& v, const U& u) { v == u; }
    {
        return value_ == other;
    }

    template <class U>
    ProcessLocal& operator+=(const U& d) { value_ += d; return *this; }
    template <class U>
    ProcessLocal& operator-=(const U& d) { value_ -= d; return *this; }
    ProcessLocal& operator++() { ++value_; return *this; }
    ProcessLocal& operator--() { --value_; return *this; }
    T operator++(int) { return value_++; }
    T operator--(int) { return value_--; }

private:

    void ResetToInitial() override { value_ = initial_(); }

    T value_;
    std::function<T()> initial_;
};

}  // namespace engine
