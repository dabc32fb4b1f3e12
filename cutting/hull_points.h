// Points for the convex collider of a cut piece.
//
// A convex piece's hull vertices are its distinct vertex positions, so a
// convex collider needs no hull computation: the positions with their
// repeats dropped are enough (a convex shape built from points is the hull
// of those points whatever their number). Each position of a flat mesh occurs
// once per triangle that uses it; a direct-mapped cache of recently seen
// positions drops almost all repeats at one hash and one compare per corner.
// A repeat that the cache missed stays in the output, which leaves the
// collider unchanged.
#pragma once

#include <cstdint>
#include <span>

#include "cutting/pod_buffer.h"
#include "platform/math.h"

namespace cutting {

class HullPointCollector {
public:
    // Replaces `out` with the positions of `vertices`, repeats dropped, in
    // first-seen order. The cache is kept for the next call.
    void Collect(std::span<const engine::Vector3> vertices, PodBuffer<engine::Vector3>& out);

private:
    struct Slot {
        engine::Vector3 position;
        std::uint32_t stamp = 0;
    };
    PodBuffer<Slot> slots_;
    std::uint32_t stamp_ = 0;
};

}  // namespace cutting
