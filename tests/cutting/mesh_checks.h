// Helpers for the cutting tests: small meshes and checks on cut pieces.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "cutting/mesh_piece.h"
#include "platform/mesh.h"

namespace cutting::test {

using engine::Vector2;
using engine::Vector3;

// Axis-aligned box from `lo` to `hi`, 12 outward-wound triangles, each
// corner its own vertex with the face normal and a per-face texture
// coordinate; one submesh.
std::shared_ptr<engine::Mesh> MakeBox(Vector3 lo, Vector3 hi);

// One triangle, normals along `normal`.
std::shared_ptr<engine::Mesh> MakeTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 normal);

struct ClosedReport {
    std::size_t edges = 0;          // distinct welded edges
    std::size_t badEdges = 0;       // edges not used by exactly two triangles
    std::size_t misoriented = 0;    // edges whose two uses run the same way
    std::size_t degenerate = 0;     // triangles with two welded-equal corners (skipped)
};

// Welds corners by exact position and counts how triangles share edges.
// Triangles with two equal corners are skipped.
ClosedReport CheckClosed(const engine::Mesh& mesh);

// Sum of triangle areas of one submesh (or all when submesh < 0).
float Area(const engine::Mesh& mesh, int submesh = -1);

}  // namespace cutting::test
