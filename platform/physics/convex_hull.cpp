#include "platform/physics/convex_hull.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine::physics_detail {
namespace {

inline std::uint64_t HashOf(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return x * 0x9e3779b97f4a7c15ULL ^ y * 0xc2b2ae3d27d4eb4fULL ^ z * 0x165667b19e3779f9ULL;
}

// The symmetric 3 x 3 system {xx, xy, xz, yy, yz, zz} * x = b by Cramer's
// rule; false when it is singular.
bool Solve(const float a[6], const float b[3], float x[3]) {
    const float c00 = a[3] * a[5] - a[4] * a[4];
    const float c01 = a[2] * a[4] - a[1] * a[5];
    const float c02 = a[1] * a[4] - a[2] * a[3];
    const float det = a[0] * c00 + a[1] * c01 + a[2] * c02;
    if (!(std::fabs(det) > 1e-20f)) return false;
    const float c11 = a[0] * a[5] - a[2] * a[2];
    const float c12 = a[1] * a[2] - a[0] * a[4];
    const float c22 = a[0] * a[3] - a[1] * a[1];
    x[0] = (c00 * b[0] + c01 * b[1] + c02 * b[2]) / det;
    x[1] = (c01 * b[0] + c11 * b[1] + c12 * b[2]) / det;
    x[2] = (c02 * b[0] + c12 * b[1] + c22 * b[2]) / det;
    return true;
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
    Vector3 sum;
    for (std::size_t k = 0; k < vertices.size(); ++k) {
        const Vector3 p = vertices[k];
        const auto x = std::bit_cast<std::uint32_t>(p.x), y = std::bit_cast<std::uint32_t>(p.y),
                   z = std::bit_cast<std::uint32_t>(p.z);
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = HashOf(x, y, z) >> shift_;
        while (slots_[i].id != 0 && !(slots_[i].x == x && slots_[i].y == y && slots_[i].z == z)) i = (i + 1) & mask;
        if (slots_[i].id != 0) {
            of_[k] = slots_[i].id - 1;
            continue;
        }
        of_[k] = static_cast<std::uint32_t>(corners_.size());
        corners_.push_back(p);
        sum += p;
        slots_[i] = {x, y, z, static_cast<std::uint32_t>(corners_.size())};
        if (corners_.size() * 2 > slots_.size()) Grow();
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
        const Sums add = {{n.x * n.x, n.x * n.y, n.x * n.z, n.y * n.y, n.y * n.z, n.z * n.z, n.x, n.y, n.z, 0, 0, 0}};
        for (std::size_t corner : {i0, i1, i2}) {
            Sums& s = sums[of[corner]];
            for (int k = 0; k < 12; ++k) s.v[k] += add.v[k];
        }
    }
    nearest_ = nearest;
    return solid;
}

void HullBuilder::MoveIn(float margin) {
    // At most a quarter of the way to the nearest face, so a thin piece is
    // not turned inside out.
    const float amount = std::min(margin, 0.25f * nearest_);
    // Each point moves to where its planes lie `amount` deeper: exact where
    // three faces meet, least squares where more do. A touch of damping keeps
    // points between nearly flat faces from sliding sideways.
    const std::size_t count = corners_.size();
    shrunk_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 v = corners_[i];
        const float* s = sums_[i].v;
        const float damp = 1e-4f * (s[0] + s[3] + s[5]);
        const float a[6] = {s[0] + damp, s[1], s[2], s[3] + damp, s[4], s[5] + damp};
        const float b[3] = {amount * s[6], amount * s[7], amount * s[8]};
        float x[3];
        Vector3 step;
        if (Solve(a, b, x)) step = {x[0], x[1], x[2]};
        // Never past half way to the centre.
        const float reach = 0.5f * (v - centre_).Magnitude();
        if (const float m = step.Magnitude(); m > reach) step = step * (reach / m);
        shrunk_[i] = v - step;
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
