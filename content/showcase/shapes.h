// Procedural meshes of the showcase (and of anyone who needs a gem, a ring
// or a table): every mesh has normals and texture coordinates, and its
// triangles wind clockwise seen from outside (the engine's front faces).
#pragma once

#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/mesh.h"

namespace content {

struct GemCut {
    float girdleHeight = 0.06f;    // thickness of the band around the widest part
    float crownHeight = 0.32f;     // girdle top to the table facet
    float tableScale = 0.55f;      // table facet size relative to the contour
    float pavilionDepth = 0.78f;   // girdle bottom to the culet point
    float pavilionBreak = 0.45f;   // share of the depth where the lower facets start
};

// A faceted gem: the contour (x, z points around the origin, in order) is
// extruded into a crown with a table facet, a girdle band and a pavilion
// ending in a point. Flat shaded: each facet has vertices of its own.
std::shared_ptr<engine::Mesh> MakeGemMesh(const std::vector<engine::Vector2>& contour, const GemCut& cut = {});
// A regular `sides`-gon of `radius`, the classic round gem outline.
std::vector<engine::Vector2> RoundContour(int sides, float radius);

// A ring: a torus around the y axis, smooth shaded.
std::shared_ptr<engine::Mesh> MakeTorusMesh(float majorRadius, float minorRadius, int majorSegments = 64,
                                            int minorSegments = 24);

// A round table top: a flat disc on top, a rounded edge, open below.
std::shared_ptr<engine::Mesh> MakeTableMesh(float radius, float thickness, int segments = 64);

// A flat rectangle in the xy plane facing -z (toward a camera looking +z).
std::shared_ptr<engine::Mesh> MakeQuadMesh(float width, float height);

// Makes every triangle of `indices` face away from `inside` (flips the ones
// that face it). Used by the generators; exposed for tests.
void OrientAwayFrom(const std::vector<engine::Vector3>& vertices, std::vector<int>& indices, engine::Vector3 inside);

}  // namespace content
