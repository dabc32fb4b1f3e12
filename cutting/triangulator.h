// Ear-clipping triangulation of a simple 2D polygon outline.
#pragma once

#include <vector>

#include "platform/math.h"

namespace cutting {

class Triangulator {
public:
    explicit Triangulator(std::vector<engine::Vector2> points) : m_points(std::move(points)) {}

    // Three indices into m_points per triangle. Fewer than three points give
    // no triangles. Clockwise and counter-clockwise outlines give the same
    // triangles. An outline that is not simple runs out of attempts: the
    // triangles found until then are returned as found (not reversed).
    std::vector<int> Triangulate() const;

    std::vector<engine::Vector2> m_points;

private:
    float Area() const;
    bool Snip(int u, int v, int w, int n, const std::vector<int>& V) const;
    // Whether q lies inside triangle a, b, c (counter-clockwise); points on an
    // edge count as inside.
    static bool InsideTriangle(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, engine::Vector2 q);
};

}  // namespace cutting
