// The points of a convex mesh collider, with a copy moved in by a margin.
// Bullet rounds a convex shape by its margin, so the shape is built from the
// moved-in points to stay true to the mesh's size. No hull is computed: a
// convex shape built from points is the hull of those points whatever their
// number, so the mesh's distinct positions are enough, and each is moved in
// along the planes of its own triangles.
#pragma once

#include <span>
#include <vector>

#include "platform/math.h"

namespace engine::physics_detail {

struct HullCorners {
    std::vector<Vector3> corners;  // each position of the mesh once; empty when it has no inside
    std::vector<Vector3> shrunk;   // the same points moved in so that every face lies `margin` deeper
};

// `vertices` and `indices` are a closed triangle mesh (any winding); a flat
// mesh repeats each position for every triangle that uses it.
HullCorners ComputeHull(std::span<const Vector3> vertices, std::span<const int> indices, float margin);

}  // namespace engine::physics_detail
