// A growable array of trivially copyable values whose storage is kept across
// uses. Unlike std::vector, resizing does not initialise the new elements:
// the cutter overwrites every element it exposes, so zero-filling megabytes of
// output on every cut would only cost time. Capacity never shrinks; clear()
// keeps the storage for the next cut.
//
// Large blocks come from the system page-aligned, so the input arrays of a cut
// and its output arrays would all start at the same offset within a page. A
// loop that reads element i of one and writes element i of another then
// trips over false store-to-load dependencies (4K aliasing) and cache-set
// conflicts; on one machine this made the same cut 60 % slower depending on
// allocation order. Each buffer therefore starts its elements at its own
// cache-line offset within the block.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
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
            if (size_ > 0) std::memcpy(data_, other.data_, size_ * sizeof(T));
        }
        return *this;
    }
    PodBuffer(PodBuffer&& other) noexcept { *this = std::move(other); }
    PodBuffer& operator=(PodBuffer&& other) noexcept {
        if (this != &other) {
            block_ = std::move(other.block_);
            data_ = other.data_;
            size_ = other.size_;
            capacity_ = other.capacity_;
            other.data_ = nullptr;
            other.size_ = other.capacity_ = 0;
        }
        return *this;
    }

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](std::size_t i) { assert(i < size_); return data_[i]; }
    const T& operator[](std::size_t i) const { assert(i < size_); return data_[i]; }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    T& back() { assert(size_ > 0); return data_[size_ - 1]; }
    const T& back() const { assert(size_ > 0); return data_[size_ - 1]; }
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
        const std::size_t offset = Stagger();
        std::unique_ptr<unsigned char[], Free> fresh(
            static_cast<unsigned char*>(::operator new(cap * sizeof(T) + offset)));
        T* elements = reinterpret_cast<T*>(fresh.get() + offset);
        if (size_ > 0) std::memcpy(elements, data_, size_ * sizeof(T));
        block_ = std::move(fresh);
        data_ = elements;
        capacity_ = cap;
    }
    void push_back(const T& v) {
        T copy = v;  // `v` may live in the storage that reserve() replaces
        if (size_ == capacity_) reserve(size_ + 1);
        data_[size_++] = copy;
    }

private:
    struct Free {
        void operator()(unsigned char* p) const { ::operator delete(static_cast<void*>(p)); }
    };
    // A multiple of 64 bytes (and of alignof(T)) below 4 KiB, taken from the
    // buffer's own address so that neighbouring buffers differ.
    std::size_t Stagger() const {
        static_assert(64 % alignof(T) == 0);
        const auto a = reinterpret_cast<std::uintptr_t>(this);
        return 64 * (((a >> 3) ^ (a >> 12)) % 61);
    }
    std::unique_ptr<unsigned char[], Free> block_;
    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace cutting
