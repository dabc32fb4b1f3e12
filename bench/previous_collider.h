// The convex collider as the physics world built it before its hull builder
// kept its buffers and fed Bullet directly: the same points, found with a
// table of indices (each probe reads the point it names), fresh buffers on
// every build, points added to Bullet's shape one by one and its box
// recalculated. A reference row of the cut benchmark only.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/math.h"
#include "platform/mesh.h"

class btConvexHullShape;

namespace cutbench {

struct PreviousCollider {
    std::vector<engine::Vector3> vertices, hullPoints;
    std::vector<int> indices;
    std::unique_ptr<btConvexHullShape> shape;
    PreviousCollider();
    ~PreviousCollider();
};

void BuildPreviousCollider(const engine::Mesh& mesh, PreviousCollider& out);

}  // namespace cutbench
