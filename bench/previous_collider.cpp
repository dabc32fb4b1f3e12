#include "previous_collider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace cutbench {
namespace {

using engine::Vector3;

struct HullCorners {
    std::vector<Vector3> corners;
    std::vector<Vector3> shrunk;
};


std::uint64_t HashOf(Vector3 p) {
    return std::bit_cast<std::uint32_t>(p.x) * 0x9e3779b97f4a7c15ULL ^
           std::bit_cast<std::uint32_t>(p.y) * 0xc2b2ae3d27d4eb4fULL ^
           std::bit_cast<std::uint32_t>(p.z) * 0x165667b19e3779f9ULL;
}

// Each position once, in first-seen order, and for every vertex the index of
// its position: an open-addressed table kept at most half full. A closed flat
// mesh repeats each position about six times, so the table starts small
// (it stays in cache) and doubles when it has to.
void DistinctPoints(std::span<const Vector3> vertices, std::vector<Vector3>& points, std::vector<std::uint32_t>& of) {
    std::size_t size = 64;
    while (size < vertices.size() / 2) size *= 2;
    std::vector<std::uint32_t> slots(size, 0);  // index + 1, 0 = free
    auto place = [&](std::size_t index) {
        const std::size_t mask = slots.size() - 1;
        std::size_t i = (HashOf(points[index]) >> 29) & mask;
        while (slots[i] != 0) i = (i + 1) & mask;
        slots[i] = static_cast<std::uint32_t>(index + 1);
    };
    points.reserve(vertices.size() / 4 + 8);
    of.resize(vertices.size());
    for (std::size_t k = 0; k < vertices.size(); ++k) {
        const Vector3 p = vertices[k];
        const std::size_t mask = slots.size() - 1;
        std::size_t i = (HashOf(p) >> 29) & mask;
        while (slots[i] != 0 && !(points[slots[i] - 1] == p)) i = (i + 1) & mask;
        if (slots[i] != 0) {
            of[k] = slots[i] - 1;
            continue;
        }
        of[k] = static_cast<std::uint32_t>(points.size());
        points.push_back(p);
        slots[i] = static_cast<std::uint32_t>(points.size());
        if (points.size() * 2 > slots.size()) {
            slots.assign(slots.size() * 2, 0);
            for (std::size_t j = 0; j < points.size(); ++j) place(j);
        }
    }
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


HullCorners PreviousHull(std::span<const Vector3> vertices, std::span<const int> indices, float margin) {
    HullCorners out;
    std::vector<std::uint32_t> of;
    DistinctPoints(vertices, out.corners, of);
    const std::size_t count = out.corners.size();
    if (count < 4) {
        out.corners.clear();
        return out;
    }
    Vector3 centre;
    for (const Vector3& p : out.corners) centre += p;
    centre = centre * (1.0f / static_cast<float>(count));

    // Per point, over the planes of the triangles around it (each turned to
    // face away from the centre): the sums of n n^T and of n.
    struct Sums {
        float a[6] = {};
        Vector3 n;
    };
    std::vector<Sums> sums(count);
    float nearest = 1e30f;
    bool solid = false;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const auto i0 = static_cast<std::size_t>(indices[t]), i1 = static_cast<std::size_t>(indices[t + 1]),
                   i2 = static_cast<std::size_t>(indices[t + 2]);
        if (i0 >= of.size() || i1 >= of.size() || i2 >= of.size()) continue;
        const Vector3 a = vertices[i0], b = vertices[i1], c = vertices[i2];
        Vector3 n = Vector3::Cross(b - a, c - a);
        const float length = n.Magnitude();
        if (!(length > 1e-12f)) continue;  // the slicer's degenerate triangles
        n = n * (1.0f / length);
        float distance = Vector3::Dot(n, a - centre);
        if (distance < 0) {
            n = n * -1.0f;
            distance = -distance;
        }
        if (distance > 1e-7f) solid = true;
        nearest = std::min(nearest, distance);
        const float outer[6] = {n.x * n.x, n.x * n.y, n.x * n.z, n.y * n.y, n.y * n.z, n.z * n.z};
        for (std::size_t corner : {i0, i1, i2}) {
            Sums& s = sums[of[corner]];
            for (int k = 0; k < 6; ++k) s.a[k] += outer[k];
            s.n += n;
        }
    }
    if (!solid) {
        out.corners.clear();  // flat: nothing to collide with
        return out;
    }
    // At most a quarter of the way to the nearest face, so a thin piece is
    // not turned inside out.
    const float amount = std::min(margin, 0.25f * nearest);

    // Each point moves to where its planes lie `amount` deeper: exact where
    // three faces meet, least squares where more do. A touch of damping keeps
    // points between nearly flat faces from sliding sideways.
    out.shrunk.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 v = out.corners[i];
        const Sums& s = sums[i];
        const float damp = 1e-4f * (s.a[0] + s.a[3] + s.a[5]);
        const float a[6] = {s.a[0] + damp, s.a[1], s.a[2], s.a[3] + damp, s.a[4], s.a[5] + damp};
        const float b[3] = {amount * s.n.x, amount * s.n.y, amount * s.n.z};
        float x[3];
        Vector3 step;
        if (Solve(a, b, x)) step = {x[0], x[1], x[2]};
        // Never past half way to the centre.
        const float reach = 0.5f * (v - centre).Magnitude();
        if (const float m = step.Magnitude(); m > reach) step = step * (reach / m);
        out.shrunk[i] = v - step;
    }
    return out;
}


}  // namespace

PreviousCollider::PreviousCollider() = default;
PreviousCollider::~PreviousCollider() = default;

void BuildPreviousCollider(const engine::Mesh& mesh, PreviousCollider& out) {
    out.vertices.clear();
    out.vertices.reserve(mesh.vertices().size());
    for (const Vector3& v : mesh.vertices()) out.vertices.push_back(v);
    out.indices = mesh.GetAllTriangles();
    HullCorners hull = PreviousHull(out.vertices, out.indices, 0.01f);
    out.shape.reset();
    if (hull.corners.empty()) return;
    out.hullPoints = std::move(hull.corners);
    out.shape = std::make_unique<btConvexHullShape>();
    out.shape->setMargin(0.01f);
    for (const Vector3& p : hull.shrunk) out.shape->addPoint(btVector3(p.x, p.y, p.z), false);
    out.shape->recalcLocalAabb();
}

}  // namespace cutbench
