/*
 * Drops repeated positions in one pass through a hashed table in which a newcomer overwrites
 * whatever its slot held.
 */
#include "cutting/hull_points.h"

#include <bit>
#include <cstring>

namespace cutting {

using engine::Vector3;

void HullPointCollector::Collect(std::span<const Vector3> vertices, PodBuffer<Vector3>& out) {
    out.resize(vertices.size());
    // Four slots per position keeps collisions between live positions rare.
    std::size_t size = 64;
    while (size < vertices.size() * 4 / 3) size *= 2;
    // Raising the stamp empties the table without touching it, because a slot counts only when its
    // stamp equals the current one.
    if (slots_.size() < size || ++stamp_ == 0) {
        // New table, or the stamps wrapped: start from clean slots.
        slots_.resize(slots_.size() < size ? size : slots_.size());
        std::memset(static_cast<void*>(slots_.data()), 0, slots_.size() * sizeof(Slot));
        stamp_ = 1;
    }
    // size is a power of two, so the mask keeps every hash in range: 600 vertices give size 1024
    // and mask 1023.
    const std::size_t mask = size - 1;
    Slot* slots = slots_.data();
    Vector3* o = out.data();
    std::size_t n = 0;
    for (const Vector3& v : vertices) {
        const std::uint32_t x = std::bit_cast<std::uint32_t>(v.x);
        const std::uint32_t y = std::bit_cast<std::uint32_t>(v.y);
        const std::uint32_t z = std::bit_cast<std::uint32_t>(v.z);
        const std::uint64_t h = (x * 0x9e3779b97f4a7c15ULL) ^ (y * 0xc2b2ae3d27d4eb4fULL) ^ (z * 0x165667b19e3779f9ULL);
        Slot& s = slots[(h >> 29) & mask];
        if (s.stamp == stamp_ && s.position == v) continue;
        s.position = v;
        s.stamp = stamp_;
        o[n++] = v;
    }
    out.resize(n);
}

}  // namespace cutting
