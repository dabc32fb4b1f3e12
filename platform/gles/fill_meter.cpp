/*
 * Estimates shaded pixels by geometry: each triangle is projected to the window, tested for
 * winding, clipped to a rectangle and measured by its area. The result is therefore a real number,
 * not a count of pixel centres. ClippedArea clips against one side at a time, passing the polygon
 * back and forth between two vectors.
 */
#include "platform/gles/fill_meter.h"

#include <cmath>
#include <vector>

namespace engine::gles {

namespace {

double SignedArea(std::span<const Vector2> p) {
    double twice = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2 a = p[i], b = p[(i + 1) % p.size()];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return twice * 0.5;
}

// Keeps the part of `in` where inside(point) holds (one Sutherland-Hodgman
// step against a straight edge given by its crossing function).
template <typename Inside, typename Cross>
void ClipEdge(const std::vector<Vector2>& in, std::vector<Vector2>& out, Inside inside, Cross cross) {
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        const Vector2 a = in[i], b = in[(i + 1) % in.size()];
        const bool ina = inside(a), inb = inside(b);
        if (ina) out.push_back(a);
        // Called only for edges whose ends lie on different sides, so the divisors in the crossing
        // functions below are not zero.
        if (ina != inb) out.push_back(cross(a, b));
    }
}

}  // namespace

double ClippedArea(std::span<const Vector2> polygon, Rect viewport) {
    if (polygon.size() < 3) return 0;
    const float x0 = viewport.x, y0 = viewport.y, x1 = viewport.x + viewport.width, y1 = viewport.y + viewport.height;
    std::vector<Vector2> a(polygon.begin(), polygon.end()), b;
    auto atX = [](float x) {
        return [x](Vector2 p, Vector2 q) { return Vector2{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)}; };
    };
    auto atY = [](float y) {
        return [y](Vector2 p, Vector2 q) { return Vector2{p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y}; };
    };
    ClipEdge(a, b, [&](Vector2 p) { return p.x >= x0; }, atX(x0));
    ClipEdge(b, a, [&](Vector2 p) { return p.x <= x1; }, atX(x1));
    ClipEdge(a, b, [&](Vector2 p) { return p.y >= y0; }, atY(y0));
    ClipEdge(b, a, [&](Vector2 p) { return p.y <= y1; }, atY(y1));
    // The fourth step leaves its result in a. The area is made positive so either winding counts:
    // (0,0), (4,0), (0,4) clipped to a 2 by 2 viewport at the origin gives 4.
    return a.size() < 3 ? 0 : std::abs(SignedArea(a));
}

double CoveredPixels(const Matrix4x4& toClip, std::span<const Vector3> positions, std::span<const int> indices,
                     Rect viewport, Rect clip, DrawnFaces faces) {
    const std::size_t corners = indices.empty() ? positions.size() : indices.size();
    double total = 0;
    // Leftover corners are ignored: 7 make two triangles. Adding to t avoids the unsigned wrap
    // that corners - 2 would have for fewer than two corners.
    for (std::size_t t = 0; t + 2 < corners; t += 3) {
        Vector2 screen[3];
        bool behind = false;
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t i = indices.empty() ? t + k : static_cast<std::size_t>(indices[t + k]);
            // A negative index becomes a huge size_t and stops the count here too; the triangles
            // already summed are kept.
            if (i >= positions.size()) return total;
            const Vector4 c = toClip * Vector4(positions[i], 1.0f);
            if (c.w <= 1e-6f) behind = true;
            const float w = behind ? 1.0f : c.w;
            screen[k] = {viewport.x + (c.x / w * 0.5f + 0.5f) * viewport.width,
                         viewport.y + (c.y / w * 0.5f + 0.5f) * viewport.height};
        }
        if (behind) continue;
        const double area = SignedArea(screen);  // positive: counter-clockwise
        // Winding is judged on the whole triangle, before clipping, because ClippedArea drops the
        // sign.
        if ((faces == DrawnFaces::Clockwise && area >= 0) || (faces == DrawnFaces::CounterClockwise && area <= 0))
            continue;
        total += ClippedArea(screen, clip);
    }
    return total;
}

}  // namespace engine::gles
