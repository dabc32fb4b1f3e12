// Welding flat per-corner positions into shared vertices, as both peers need
// a closed, indexed surface. An open-addressing table keyed by the exact
// position bits: the fastest conversion found, so that the peers' times are
// not inflated by a slow one.
#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math.h"

namespace cutbench {

struct Welded {
    std::vector<engine::Vector3> positions;  // distinct positions
    std::vector<std::uint32_t> firstCorner;  // a corner of each position (for its attributes)
    std::vector<std::uint32_t> cornerVertex; // corner -> vertex
    std::vector<std::uint32_t> table;        // scratch, kept between calls
};

// corners: position of every corner, triangle by triangle.
inline void Weld(std::span<const engine::Vector3> corners, Welded& w) {
    w.positions.clear();
    w.firstCorner.clear();
    w.cornerVertex.resize(corners.size());
    std::size_t size = 64;
    while (size < corners.size()) size *= 2;  // distinct positions are far fewer than corners
    w.table.assign(size, 0xffffffffu);
    const std::size_t mask = size - 1;
    for (std::size_t c = 0; c < corners.size(); ++c) {
        const engine::Vector3 p = corners[c];
        const std::uint64_t h = (std::bit_cast<std::uint32_t>(p.x) * 0x9e3779b97f4a7c15ULL) ^
                                (std::bit_cast<std::uint32_t>(p.y) * 0xc2b2ae3d27d4eb4fULL) ^
                                (std::bit_cast<std::uint32_t>(p.z) * 0x165667b19e3779f9ULL);
        std::size_t slot = (h >> 29) & mask;
        while (true) {
            std::uint32_t v = w.table[slot];
            if (v == 0xffffffffu) {
                v = static_cast<std::uint32_t>(w.positions.size());
                w.table[slot] = v;
                w.positions.push_back(p);
                w.firstCorner.push_back(static_cast<std::uint32_t>(c));
                w.cornerVertex[c] = v;
                break;
            }
            if (w.positions[v] == p) {
                w.cornerVertex[c] = v;
                break;
            }
            slot = (slot + 1) & mask;
        }
    }
}

// Corner positions of the stone's triangles (submesh 0 then 1).
inline void CornerPositions(const engine::Mesh& mesh, std::vector<engine::Vector3>& out) {
    out.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        for (int i : mesh.GetTriangles(s)) out.push_back(mesh.vertices()[static_cast<std::size_t>(i)]);
    }
}

}  // namespace cutbench
