// A growable array of trivially copyable values whose storage is kept across
// uses. Unlike std::vector, resizing does not initialise the new elements:
// the cutter overwrites every element it exposes, so zero-filling megabytes of
// output on every cut would only cost time. Capacity never shrinks; clear()
// keeps the storage for the next cut.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <vector>

namespace cutting {

template <typename T>
class PodBuffer {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    PodBuffer() = default;
    PodBuffer(const PodBuffer& other) { *this = other; }
    PodBuffer& operator=(const PodBuffer& other) {
        if (this != &other) {
            resize(other.size_);
            if (size_ > 0) std::memcpy(data_.get(), other.data_.get(), size_ * sizeof(T));
        }
        return *this;
    }
    PodBuffer(PodBuffer&&) noexcept = default;
    PodBuffer& operator=(PodBuffer&&) noexcept = default;

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    T& operator[](std::size_t i) { assert(i < size_); return data_.get()[i]; }
    const T& operator[](std::size_t i) const { assert(i < size_); return data_.get()[i]; }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    T& back() { assert(size_ > 0); return data_.get()[size_ - 1]; }
    const T& back() const { assert(size_ > 0); return data_.get()[size_ - 1]; }
    std::span<const T> span() const { return {data(), size_}; }
    std::vector<T> ToVector() const { return std::vector<T>(begin(), end()); }

    void clear() { size_ = 0; }
    // New elements (past the old size) are left unset.
    void resize(std::size_t n) {
        reserve(n);
        size_ = n;
    }
    void reserve(std::size_t n) {
        if (n <= capacity_) return;
        std::size_t grown = capacity_ + capacity_ / 2;
        std::size_t cap = n > grown ? n : grown;
        // Raw storage: T is an implicit-lifetime type, so the bytes become
        // objects as they are written.
        std::unique_ptr<T[], Free> fresh(static_cast<T*>(::operator new(cap * sizeof(T))));
        if (size_ > 0) std::memcpy(fresh.get(), data_.get(), size_ * sizeof(T));
        data_ = std::move(fresh);
        capacity_ = cap;
    }
    void push_back(const T& v) {
        T copy = v;  // `v` may live in the storage that reserve() replaces
        if (size_ == capacity_) reserve(size_ + 1);
        data_.get()[size_++] = copy;
    }

private:
    struct Free {
        void operator()(T* p) const { ::operator delete(static_cast<void*>(p)); }
    };
    std::unique_ptr<T[], Free> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace cutting
