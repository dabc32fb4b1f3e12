/*
 * Cuts a polygon into triangles by repeatedly removing an ear, a convex corner whose triangle
 * holds no other remaining point. Triangulate orders the indices by the sign of Area, then walks
 * the shrinking list and lets Snip judge each corner.
 */
#include "cutting/triangulator.h"

#include <algorithm>
#include <limits>

namespace cutting {

using engine::Vector2;

float Triangulator::Area() const {
    const int n = static_cast<int>(m_points.size());
    float a = 0.0f;
    // p trails q and starts at the last point, so the closing edge is counted too. A
    // counter-clockwise unit square sums to 2 and gives 1; clockwise gives -1.
    for (int p = n - 1, q = 0; q < n; p = q++) {
        a += m_points[p].x * m_points[q].y - m_points[q].x * m_points[p].y;
    }
    return a * 0.5f;
}

bool Triangulator::InsideTriangle(Vector2 a, Vector2 b, Vector2 c, Vector2 q) {
    auto cross = [](Vector2 e, Vector2 f) { return e.x * f.y - e.y * f.x; };
    return cross(c - b, q - b) >= 0.0f && cross(a - c, q - c) >= 0.0f && cross(b - a, q - a) >= 0.0f;
}

bool Triangulator::Snip(int u, int v, int w, int n, const std::vector<int>& V) const {
    const Vector2 a = m_points[V[u]], b = m_points[V[v]], c = m_points[V[w]];
    // Only a strictly counter-clockwise corner can be an ear.
    const float turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // denorm_min is the smallest positive float, so this rejects collinear corners (turn 0) as
    // well as reflex ones.
    if (turn < std::numeric_limits<float>::denorm_min()) return false;
    for (int p = 0; p < n; ++p) {
        if (p == u || p == v || p == w) continue;
        if (InsideTriangle(a, b, c, m_points[V[p]])) return false;
    }
    return true;
}

std::vector<int> Triangulator::Triangulate() const {
    std::vector<int> indices;
    const int n = static_cast<int>(m_points.size());
    if (n < 3) return indices;

    // Work on a counter-clockwise index list.
    std::vector<int> V(n);
    if (Area() > 0.0f) {
        for (int k = 0; k < n; ++k) V[k] = k;
    } else {
        for (int k = 0; k < n; ++k) V[k] = n - 1 - k;
    }

    int nv = n;
    // Two rounds over the remaining corners are allowed per ear, and the budget is renewed after
    // each success.
    int attempts = 2 * nv;
    for (int v = nv - 1; nv > 2;) {
        // Every remaining corner was tried without finding an ear: the
        // outline is not simple.
        if (attempts-- <= 0) return indices;

        int u = v;
        if (u >= nv) u = 0;
        v = u + 1;
        if (v >= nv) v = 0;
        int w = v + 1;
        if (w >= nv) w = 0;

        if (Snip(u, v, w, nv, V)) {
            indices.push_back(V[u]);
            indices.push_back(V[v]);
            indices.push_back(V[w]);
            // Position v now holds the former w, so the next try starts there. A five-point
            // outline ends after three ears.
            V.erase(V.begin() + v);
            --nv;
            attempts = 2 * nv;
        }
    }
    std::reverse(indices.begin(), indices.end());
    return indices;
}

}  // namespace cutting
