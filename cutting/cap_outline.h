// Traces the crossing points of a cut into closed outlines.
//
// The slicer appends the two crossing points of every split triangle as a
// pair; each pair is one edge of the cut outline. Tracing follows the edges
// from point to point:
//
//   for each point i in order that is not yet used by an outline:
//     start an outline with points i and i + 1 (both become used);
//     repeat passes over the pairs (0, 1), (2, 3), ... until a whole pass
//     appends nothing; in each pair, if one end equals the outline's last
//     point and the other end is not yet used, append the other end.
//
// "Equals" means a squared distance below 1e-10; "used" compares the three
// components exactly (with -0 equal to +0). Done literally, the passes cost
// time quadratic in the number of points. This tracer gives the same outlines
// in linear time: exact values are grouped by a hash, nearby points are found
// through a hashed grid of cells, and instead of scanning a pass pair by pair
// it jumps to the first pair at or after the scan position that would append,
// which is the pair the scan would have reached next.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "cutting/pod_buffer.h"
#include "platform/math.h"

namespace cutting {

class CapOutlineTracer {
public:
    // Traces `points` (an even count, pairs of crossing points). Returns false
    // when an outline would start at the last point, which has no partner to
    // pair with; the outlines traced before it are kept and error() says why.
    bool Trace(std::span<const engine::Vector3> points);

    std::size_t outlineCount() const { return outlineStarts_.size(); }
    std::span<const engine::Vector3> outline(std::size_t i) const;
    std::size_t totalPoints() const { return outlinePoints_.size(); }
    const std::string& error() const { return error_; }

private:
    static constexpr std::uint32_t kNone = 0xffffffffu;

    void BuildExactClasses();
    void BuildGrid();
    // Smallest pair start k >= pos whose pair would append to an outline
    // ending in point `lastPoint`; kNone when there is none. `*append` gets the point to add.
    std::uint32_t NextPair(std::uint32_t lastPoint, std::uint32_t pos, std::uint32_t* append) const;
    // Calls f(class) for every class whose value is the same point as p.
    template <typename F>
    void ForEachClassNear(engine::Vector3 p, F&& f) const;
    void Use(std::uint32_t point) { used_[classOf_[point]] = 1; }
    bool Used(std::uint32_t point) const { return used_[classOf_[point]] != 0; }

    std::span<const engine::Vector3> points_;

    // Exact-value classes: every point's class, each class's members as a
    // linked list, and whether the class is used by an outline.
    PodBuffer<std::uint32_t> classOf_;
    PodBuffer<std::uint32_t> classFirst_;   // class -> first member point
    PodBuffer<std::uint32_t> memberNext_;   // point -> next point of its class
    PodBuffer<std::uint8_t> used_;          // class -> used flag
    std::uint32_t classCount_ = 0;

    // Grid of cells (hash table) holding classes by position.
    PodBuffer<std::int64_t> cellKeys_;      // 3 per slot
    PodBuffer<std::uint32_t> cellHead_;     // slot -> first class in the cell
    PodBuffer<std::uint32_t> classNextInCell_;
    std::uint64_t cellMask_ = 0;
    double inverseCell_ = 1.0;              // 1 / cell edge
    PodBuffer<std::uint8_t> hasNear_;       // class -> another class is the same point

    // Scratch table for grouping exact values.
    PodBuffer<std::uint32_t> exactSlots_;

    PodBuffer<engine::Vector3> outlinePoints_;
    PodBuffer<std::uint32_t> outlineStarts_;
    std::string error_;
};

}  // namespace cutting
