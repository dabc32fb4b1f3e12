/*
 * Rasterises flat shapes into a buffer of float colours. A shape becomes a signed distance
 * function with a bounding box; Fill measures the pixels of that box, turns distance into coverage
 * and has Blend lay the colour over what is already there. Later calls cover earlier ones, so the
 * calling order is the layering. ToTexture converts the buffer to bytes without changing it, so
 * painting can go on afterwards.
 */
#include "content/release_game/painter.h"

#include <algorithm>
#include <cmath>

namespace content::release_game {

namespace {

// Clamps first, since shaded colours may leave 0..1, then adds 0.5 to round to nearest: 0.5 gives
// 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

Painter::Shade Flat(Color c) {
    return [c](Vector2) { return c; };
}

// An empty list leaves the box inverted, with min far above max, so Fill then visits no pixels.
void Bounds(const std::vector<Vector2>& points, float pad, Vector2& min, Vector2& max) {
    min = {1e9f, 1e9f};
    max = {-1e9f, -1e9f};
    for (Vector2 p : points) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    min = min - Vector2{pad, pad};
    max = max + Vector2{pad, pad};
}

}  // namespace

float CircleDistance(Vector2 p, Vector2 centre, float radius) { return Vector2::Distance(p, centre) - radius; }

// Both radii are divisors and must not be zero. For radii 20 and 10, a point 22 to the right of
// the centre has f = 1.1 and a gradient of 0.055, which gives 0.1 * 1.1 / 0.055 = 2 pixels
// outside.
float EllipseDistance(Vector2 p, Vector2 centre, Vector2 radii) {
    // Distance scaled by the gradient of the implicit function: exact on the
    // rim, close enough a few pixels away for a soft edge.
    const Vector2 d{(p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y};
    const float f = d.Magnitude();
    const Vector2 g{d.x / radii.x, d.y / radii.y};
    const float gl = g.Magnitude();
    // At the centre the gradient vanishes, so the distance to the nearest rim is returned
    // directly.
    if (f < 1e-6f) return -std::min(radii.x, radii.y);
    return (f - 1.0f) * f / std::max(gl, 1e-6f);
}

float RoundedRectDistance(Vector2 p, Vector2 min, Vector2 max, float radius) {
    const Vector2 c = (min + max) * 0.5f, half = (max - min) * 0.5f;
    // Measures against an inner box shrunk by the radius, which is taken off again at the end to
    // round the corners. In a 100 by 40 box with radius 10, the sharp corner gives q = (10, 10)
    // and a distance of 14.14 - 10 = 4.14, so it stays unpainted.
    const float qx = std::fabs(p.x - c.x) - (half.x - radius), qy = std::fabs(p.y - c.y) - (half.y - radius);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a, ap = p - a;
    const float len = ab.SqrMagnitude();
    // Clamping keeps the nearest point between the ends, which is what makes line ends round. When
    // a and b coincide, t stays 0 and the segment acts as a single point.
    const float t = len > 0 ? std::clamp(Vector2::Dot(ap, ab) / len, 0.0f, 1.0f) : 0.0f;
    return Vector2::Distance(p, a + ab * t);
}

// Keeps the smallest squared distance to an edge and takes the root once at the end. Fewer than
// three points count as far away from everything, so such a polygon paints nothing.
float PolygonDistance(Vector2 p, const std::vector<Vector2>& v) {
    const std::size_t n = v.size();
    if (n < 3) return 1e9f;
    float d = Vector2::Dot(p - v[0], p - v[0]);
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vector2 e = v[j] - v[i], w = p - v[i];
        const float t = std::clamp(Vector2::Dot(w, e) / std::max(Vector2::Dot(e, e), 1e-12f), 0.0f, 1.0f);
        const Vector2 b = w - e * t;
        d = std::min(d, Vector2::Dot(b, b));
        // Crossing test for the sign.
        if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -std::sqrt(d) : std::sqrt(d);
}

// Meant for t from -1 to 1; alpha is kept. A channel of 0.4 becomes 0.7 at t = 0.5 and 0.2 at t =
// -0.5.
Color Shift(Color c, float t) {
    if (t >= 0) return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
    const float k = 1 + t;
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// Sizes below 1 are raised to 1, so the buffer is never empty. It is sized from the members, which
// works because they are declared before pixels_.
Painter::Painter(int width, int height, Color fill)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

// Does not check x and y; Fill clips them to the canvas before calling.
void Painter::Blend(int x, int y, Color c, float coverage) {
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    Color& d = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    const float outA = a + d.a * (1 - a);
    if (outA <= 0) return;
    const float k = d.a * (1 - a);
    // Dividing by the new alpha keeps the colour straight rather than premultiplied: white at half
    // coverage over a clear pixel stays pure white with alpha 0.5.
    d = {(c.r * a + d.r * k) / outA, (c.g * a + d.g * k) / outA, (c.b * a + d.b * k) / outA, outA};
}

void Painter::Fill(Vector2 min, Vector2 max, const std::function<float(Vector2)>& distance, const Shade& shade) {
    // The box is widened by a pixel for the soft edge and clipped to the canvas, so shapes may
    // hang over the border.
    const int x0 = std::max(0, static_cast<int>(std::floor(min.x - 1))), y0 = std::max(0, static_cast<int>(std::floor(min.y - 1)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(max.x + 1)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(max.y + 1)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // An edge through the pixel centre gives half coverage; half a pixel inside gives full
            // and half a pixel outside none. The distance must therefore be in pixels for the edge
            // to be one pixel wide.
            const float coverage = std::clamp(0.5f - distance(p), 0.0f, 1.0f);
            if (coverage > 0) Blend(x, y, shade(p), coverage);
        }
}

void Painter::FillCircle(Vector2 centre, float radius, Color color) {
    const Vector2 r{radius, radius};
    Fill(centre - r, centre + r, [=](Vector2 p) { return CircleDistance(p, centre, radius); }, Flat(color));
}

void Painter::FillEllipse(Vector2 centre, Vector2 radii, Color color) {
    Fill(centre - radii, centre + radii, [=](Vector2 p) { return EllipseDistance(p, centre, radii); }, Flat(color));
}

void Painter::FillRoundedRect(Vector2 min, Vector2 max, float radius, Color color) {
    FillRoundedRect(min, max, radius, Flat(color));
}

void Painter::FillRoundedRect(Vector2 min, Vector2 max, float radius, const Shade& shade) {
    Fill(min, max, [=](Vector2 p) { return RoundedRectDistance(p, min, max, radius); }, shade);
}

void Painter::FillPolygon(const std::vector<Vector2>& points, Color color) { FillPolygon(points, Flat(color)); }

void Painter::FillPolygon(const std::vector<Vector2>& points, const Shade& shade) {
    Vector2 min, max;
    Bounds(points, 1, min, max);
    // Holding the points by reference is enough, because Fill finishes with the function before it
    // returns.
    Fill(min, max, [&points](Vector2 p) { return PolygonDistance(p, points); }, shade);
}

void Painter::StrokePolygon(const std::vector<Vector2>& points, float width, Color color, bool closed) {
    if (points.size() < 2) return;
    Vector2 min, max;
    Bounds(points, width, min, max);
    const float half = width * 0.5f;
    Fill(min, max,
         [&points, half, closed](Vector2 p) {
             float d = 1e9f;
             const std::size_t n = points.size();
             // Taking the minimum over the segments paints the band in one pass, so a translucent
             // colour does not darken where segments meet, and the joints come out round.
             for (std::size_t i = 0; i + 1 < n; ++i) d = std::min(d, SegmentDistance(p, points[i], points[i + 1]));
             if (closed) d = std::min(d, SegmentDistance(p, points[n - 1], points[0]));
             return d - half;
         },
         Flat(color));
}

void Painter::StrokeCircle(Vector2 centre, float radius, float width, Color color) {
    const Vector2 r{radius + width, radius + width};
    const float half = width * 0.5f;
    // The absolute value folds the disc into a ring that reaches half the width to each side of
    // the radius.
    Fill(centre - r, centre + r, [=](Vector2 p) { return std::fabs(CircleDistance(p, centre, radius)) - half; },
         Flat(color));
}

void Painter::Line(Vector2 a, Vector2 b, float width, Color color) {
    const float half = width * 0.5f;
    const Vector2 min{std::min(a.x, b.x) - half, std::min(a.y, b.y) - half};
    const Vector2 max{std::max(a.x, b.x) + half, std::max(a.y, b.y) + half};
    Fill(min, max, [=](Vector2 p) { return SegmentDistance(p, a, b) - half; }, Flat(color));
}

void Painter::VerticalGradient(Color bottom, Color top) {
    const float h = static_cast<float>(height_);
    // The constant -10 means full coverage on the whole canvas. Rows are sampled at their centres,
    // so a height of 4 blends at 0.125, 0.375, 0.625 and 0.875.
    Fill({0, 0}, {static_cast<float>(width_), h}, [](Vector2) { return -10.0f; },
         [=](Vector2 p) { return Color::Lerp(bottom, top, p.y / h); });
}

std::shared_ptr<engine::Texture2D> Painter::ToTexture(const std::string& name) const {
    auto tex = std::make_shared<engine::Texture2D>(width_, height_, engine::Color32{}, name);
    std::vector<engine::Color32> out(pixels_.size());
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Color& c = pixels_[i];
        // Fully transparent pixels keep white colour so filtering at edges
        // does not pull in black.
        out[i] = c.a <= 0 ? engine::Color32{255, 255, 255, 0} : engine::Color32{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    }
    tex->SetPixels32(std::move(out));
    tex->Apply();
    // Painted once and then only drawn: most of the picture is runs of one
    // colour, so the CPU keeps it as runs (the GPU copy is made from them).
    tex->Compact();
    return tex;
}

std::shared_ptr<engine::Sprite> Painter::ToSprite(const std::string& name, float pixelsPerUnit, Vector2 pivot) const {
    auto sprite = engine::MakeSprite(ToTexture(name), name, pixelsPerUnit);
    // Set afterwards, because MakeSprite is not given the pivot here.
    sprite->pivot = pivot;
    return sprite;
}

}  // namespace content::release_game
