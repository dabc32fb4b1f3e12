#include "platform/physics/convex_hull.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine::physics_detail {
namespace {

inline std::uint64_t HashOf(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return x * 0x9e3779b97f4a7c15ULL ^ y * 0xc2b2ae3d27d4eb4fULL ^ z * 0x165667b19e3779f9ULL;
}

}  // namespace

// Each position once, in first-seen order, and for every vertex the index of
// its point: an open-addressed table that holds the positions' bits itself,
// so a probe reads one entry and nothing else. A closed flat mesh repeats
// each position about six times, so a table of a quarter of the vertices
// stays under half full (and small enough for the cache); it doubles when it
// has to. Positions compare by their bits, the same bits the hash reads.
void HullBuilder::Dedupe(std::span<const Vector3> vertices) {
    std::size_t size = 64;
    while (size * 4 < vertices.size()) size *= 2;
    slots_.assign(size, Slot{});
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(size));
    corners_.clear();
    of_.resize(vertices.size());
    // Locals in the loop, refreshed when the table grows: stores into the
    // table could otherwise be taken to change members.
    Slot* slots = slots_.data();
    std::size_t mask = size - 1;
    unsigned shift = shift_;
    std::uint32_t* of = of_.data();
    Vector3 sum;
    for (std::size_t k = 0; k < vertices.size(); ++k) {
        const Vector3 p = vertices[k];
        const auto x = std::bit_cast<std::uint32_t>(p.x), y = std::bit_cast<std::uint32_t>(p.y),
                   z = std::bit_cast<std::uint32_t>(p.z);
        std::size_t i = HashOf(x, y, z) >> shift;
        while (slots[i].id != 0 && !(slots[i].x == x && slots[i].y == y && slots[i].z == z)) i = (i + 1) & mask;
        if (slots[i].id != 0) {
            of[k] = slots[i].id - 1;
            continue;
        }
        of[k] = static_cast<std::uint32_t>(corners_.size());
        corners_.push_back(p);
        sum += p;
        slots[i] = {x, y, z, static_cast<std::uint32_t>(corners_.size())};
        if (corners_.size() * 2 > mask + 1) {
            Grow();
            slots = slots_.data();
            mask = slots_.size() - 1;
            shift = shift_;
        }
    }
    centre_ = corners_.empty() ? Vector3{} : sum * (1.0f / static_cast<float>(corners_.size()));
}

void HullBuilder::Grow() {
    std::vector<Slot> old(slots_.size() * 2, Slot{});
    old.swap(slots_);
    --shift_;
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.id == 0) continue;
        std::size_t i = HashOf(s.x, s.y, s.z) >> shift_;
        while (slots_[i].id != 0) i = (i + 1) & mask;
        slots_[i] = s;
    }
}

bool HullBuilder::SumPlanes(std::span<const Vector3> vertices, std::span<const int> indices) {
    sums_.assign(corners_.size(), Sums{});
    // Locals only in the loop: the stores into the sums could otherwise be
    // taken to change members, which would then be reloaded every triangle.
    Sums* sums = sums_.data();
    const std::uint32_t* of = of_.data();
    const Vector3* V = vertices.data();
    const Vector3 centre = centre_;
    float nearest = 1e30f;
    bool solid = false;
    const std::size_t nv = vertices.size();
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const auto i0 = static_cast<std::size_t>(indices[t]), i1 = static_cast<std::size_t>(indices[t + 1]),
                   i2 = static_cast<std::size_t>(indices[t + 2]);
        if (i0 >= nv || i1 >= nv || i2 >= nv) continue;
        const Vector3 a = V[i0], b = V[i1], c = V[i2];
        Vector3 n = Vector3::Cross(b - a, c - a);
        const float length = n.Magnitude();
        if (!(length > 1e-12f)) continue;  // the slicer's degenerate triangles
        n = n * (1.0f / length);
        float distance = Vector3::Dot(n, a - centre);
        if (distance < 0) {
            n = n * -1.0f;
            distance = -distance;
        }
        solid |= distance > 1e-7f;
        nearest = std::min(nearest, distance);
        const Float4 add0 = {n.x * n.x, n.x * n.y, n.x * n.z, n.y * n.y};
        const Float4 add1 = {n.y * n.z, n.z * n.z, n.x, n.y};
        const Float4 add2 = {n.z, 0, 0, 0};
        Sums& s0 = sums[of[i0]];
        s0.v[0] += add0, s0.v[1] += add1, s0.v[2] += add2;
        Sums& s1 = sums[of[i1]];
        s1.v[0] += add0, s1.v[1] += add1, s1.v[2] += add2;
        Sums& s2 = sums[of[i2]];
        s2.v[0] += add0, s2.v[1] += add1, s2.v[2] += add2;
    }
    nearest_ = nearest;
    return solid;
}

void HullBuilder::MoveIn(float margin) {
    using Int4 = std::int32_t __attribute__((vector_size(16)));
    // At most a quarter of the way to the nearest face, so a thin piece is
    // not turned inside out.
    const float amount = std::min(margin, 0.25f * nearest_);
    // Each point moves to where its planes lie `amount` deeper: exact where
    // three faces meet, least squares where more do (the 3 x 3 system of the
    // sums, by Cramer's rule). A touch of damping keeps points between nearly
    // flat faces from sliding sideways. Four points at a time, one per lane;
    // the last group repeats the last point in its spare lanes.
    const std::size_t count = corners_.size();
    shrunk_.resize(count);
    for (std::size_t i = 0; i < count; i += 4) {
        const std::size_t at[4] = {i, std::min(i + 1, count - 1), std::min(i + 2, count - 1),
                                   std::min(i + 3, count - 1)};
        auto sum = [&](int v, int k) {
            return Float4{sums_[at[0]].v[v][k], sums_[at[1]].v[v][k], sums_[at[2]].v[v][k], sums_[at[3]].v[v][k]};
        };
        const Float4 xx = sum(0, 0), yy = sum(0, 3), zz = sum(1, 1);
        const Float4 damp = 1e-4f * (xx + yy + zz);
        const Float4 a0 = xx + damp, a1 = sum(0, 1), a2 = sum(0, 2), a3 = yy + damp, a4 = sum(1, 0), a5 = zz + damp;
        const Float4 b0 = amount * sum(1, 2), b1 = amount * sum(1, 3), b2 = amount * sum(2, 0);
        const Float4 c00 = a3 * a5 - a4 * a4;
        const Float4 c01 = a2 * a4 - a1 * a5;
        const Float4 c02 = a1 * a4 - a2 * a3;
        const Float4 det = a0 * c00 + a1 * c01 + a2 * c02;
        // A singular system (or one of NaNs) leaves its point where it is.
        const Float4 size = std::bit_cast<Float4>(std::bit_cast<Int4>(det) & 0x7fffffff);
        const Int4 solvable = size > 1e-20f;
        const Float4 c11 = a0 * a5 - a2 * a2;
        const Float4 c12 = a1 * a2 - a0 * a4;
        const Float4 c22 = a0 * a3 - a1 * a1;
        const Float4 inverse = 1.0f / det;
        auto solved = [&](Float4 x) {
            return std::bit_cast<Float4>(std::bit_cast<Int4>(x) & solvable);
        };
        const Float4 sx = solved((c00 * b0 + c01 * b1 + c02 * b2) * inverse);
        const Float4 sy = solved((c01 * b0 + c11 * b1 + c12 * b2) * inverse);
        const Float4 sz = solved((c02 * b0 + c12 * b1 + c22 * b2) * inverse);
        const Float4 m2 = sx * sx + sy * sy + sz * sz;
        for (std::size_t j = 0; j < 4 && i + j < count; ++j) {
            const Vector3 v = corners_[i + j];
            Vector3 step{sx[j], sy[j], sz[j]};
            // Never past half way to the centre (compared squared: the root
            // is taken only for a step that has to be cut short).
            const float reach2 = 0.25f * (v - centre_).SqrMagnitude();
            if (m2[j] > reach2) step = step * std::sqrt(reach2 / m2[j]);
            shrunk_[i + j] = v - step;
        }
    }
    lo_ = hi_ = shrunk_[0];
    for (const Vector3& p : shrunk_) {
        lo_ = Vector3::Min(lo_, p);
        hi_ = Vector3::Max(hi_, p);
    }
}

bool HullBuilder::Build(std::span<const Vector3> vertices, std::span<const int> indices, float margin) {
    Dedupe(vertices);
    shrunk_.clear();
    if (corners_.size() < 4 || !SumPlanes(vertices, indices)) {
        corners_.clear();  // flat or a point: nothing to collide with
        return false;
    }
    MoveIn(margin);
    return true;
}

}  // namespace engine::physics_detail
