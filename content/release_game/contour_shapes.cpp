/*
 * Builds the fixed set of stone outlines once and hands out the same list afterwards. The first
 * call of Contours runs MakeContours, which pairs each generated polygon with its names, colour
 * and metal, then makes sure with SignedArea2 that every outline runs counter-clockwise. Outlines
 * are polygons placed around the origin, whose last point joins the first without repeating it.
 */
#include "content/release_game/contour_shapes.h"

#include <algorithm>
#include <cmath>

#include "content/release_game/painter.h"

namespace content::release_game {

using engine::Vector2;

namespace {

constexpr float kPi = 3.14159265f;

// An exponent of 2 gives an ellipse and larger ones push the corners out: at 3.2, k is 0.625, so
// the factor at 45 degrees is 0.81 instead of 0.71. The sign is put back afterwards, since a
// fractional power of a negative number is NaN.
std::vector<Vector2> Superellipse(float rx, float ry, float exponent, int points) {
    std::vector<Vector2> out;
    for (int i = 0; i < points; ++i) {
        const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(points) + kPi / static_cast<float>(points);
        const float c = std::cos(t), s = std::sin(t);
        const float k = 2.0f / exponent;
        out.push_back({rx * std::copysign(std::pow(std::fabs(c), k), c), ry * std::copysign(std::pow(std::fabs(s), k), s)});
    }
    return out;
}

std::vector<Vector2> Heart(float size, int points) {
    std::vector<Vector2> raw;
    for (int i = 0; i < points; ++i) {
        const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(points);
        const float s = std::sin(t);
        raw.push_back({16 * s * s * s, 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t)});
    }
    // Centre the box on the origin and scale it to `size`.
    Vector2 min, max;
    OutlineBounds(raw, min, max);
    const Vector2 c = (min + max) * 0.5f;
    const float k = size / std::max(max.x - min.x, max.y - min.y);
    for (Vector2& p : raw) p = (p - c) * k;
    // The notch point sits where the parametrisation starts; drop points too
    // close together there.
    return raw;
}

std::vector<Vector2> Pear(float rx, float ry, int points) {
    // A drop: round below, pointed above.
    std::vector<Vector2> out;
    for (int i = 0; i < points; ++i) {
        const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(points) - kPi / 2;
        const float y = std::sin(t);
        // Clamping y at zero leaves the lower half at full width with exponent 0.9. At t = 30
        // degrees, y = 0.5 gives widen 0.725 and exponent 1.2, so x is about 0.61 rx where an
        // ellipse has 0.87 rx.
        const float widen = 1.0f - 0.55f * std::max(0.0f, y);  // narrower toward the top
        const float shape = std::pow(std::fabs(std::cos(t)), 0.9f + 0.6f * std::max(0.0f, y));
        out.push_back({rx * std::copysign(shape, std::cos(t)) * widen, ry * y});
    }
    return out;
}

// Needs rx no larger than ry, or the arcs no longer meet on the y axis. For 0.44 and 0.76 the
// radius is about 0.876 and the right arc's centre lies at x = -0.436. Each loop stops one step
// short of its tip because the other arc begins there, so no point is doubled.
std::vector<Vector2> Marquise(float rx, float ry, int points) {
    // Two circular arcs meeting in points at the top and the bottom.
    std::vector<Vector2> out;
    const float r = (rx * rx + ry * ry) / (2 * rx);  // circle through (rx, 0) and (0, ±ry)
    const float cx = rx - r;
    const float a0 = std::asin(ry / r);
    const int half = points / 2;
    for (int i = 0; i < half; ++i) {  // right arc, bottom to top
        const float a = -a0 + 2 * a0 * static_cast<float>(i) / static_cast<float>(half);
        out.push_back({cx + r * std::cos(a), r * std::sin(a)});
    }
    for (int i = 0; i < half; ++i) {  // left arc, top to bottom
        const float a = -a0 + 2 * a0 * static_cast<float>(i) / static_cast<float>(half);
        out.push_back({-(cx + r * std::cos(a)), -r * std::sin(a)});
    }
    return out;
}

std::vector<Vector2> CutCornerRect(float hx, float hy, float corner) {
    return {{hx, -hy + corner}, {hx, hy - corner}, {hx - corner, hy}, {-hx + corner, hy},
            {-hx, hy - corner}, {-hx, -hy + corner}, {-hx + corner, -hy}, {hx - corner, -hy}};
}

std::vector<Vector2> Trillion(float radius, float rounding, int perSide) {
    // A triangle pointing up with softly rounded sides.
    std::vector<Vector2> out;
    for (int side = 0; side < 3; ++side) {
        const float a0 = kPi / 2 + 2 * kPi * static_cast<float>(side) / 3;
        const float a1 = a0 + 2 * kPi / 3;
        const Vector2 p0{radius * std::cos(a0), radius * std::sin(a0)}, p1{radius * std::cos(a1), radius * std::sin(a1)};
        for (int i = 0; i < perSide; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(perSide);
            const Vector2 p = Vector2::Lerp(p0, p1, t);
            // Zero at both ends, so the corners keep their radius, and largest halfway: with
            // radius 0.8 a flat side passes 0.4 from the centre, and the bulge of 0.1 brings that
            // to 0.5.
            const float bulge = rounding * std::sin(t * kPi);
            const float mid = (a0 + a1) * 0.5f;
            out.push_back(p + Vector2{std::cos(mid), std::sin(mid)} * bulge);
        }
    }
    return out;
}

std::vector<Vector2> Star(float outer, float inner, int tips) {
    std::vector<Vector2> out;
    for (int i = 0; i < tips * 2; ++i) {
        const float a = kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(tips);
        const float r = i % 2 == 0 ? outer : inner;
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

std::vector<Vector2> BaguetteOutline() {
    // Seen from the front: the rod (|x| <= 0.52) with pyramid ends.
    const float l = 0.52f, tip = 0.78f, r = 0.40f;
    return {{tip, 0}, {l, r}, {-l, r}, {-tip, 0}, {-l, -r}, {l, -r}};
}

// A negative area means clockwise order. Among the table's outlines only the heart needs the
// reversal, as it starts at the notch and runs to the right.
std::vector<Vector2> CounterClockwise(std::vector<Vector2> outline) {
    if (SignedArea2(outline) < 0) std::reverse(outline.begin(), outline.end());
    return outline;
}

std::vector<ContourShape> MakeContours() {
    using engine::MetalLook;
    std::vector<ContourShape> c(kContourCount);
    c[0] = {"shape_round", "Round", GemBody::Brilliant, EllipseOutline(0.74f, 0.74f, 16), Rgb(150, 215, 255),
            MetalLook::GoldWhite, 12};
    c[1] = {"shape_oval", "Oval", GemBody::Brilliant, EllipseOutline(0.56f, 0.76f, 16), Rgb(235, 50, 85),
            MetalLook::GoldStandard, 12};
    c[2] = {"shape_cushion", "Cushion", GemBody::Brilliant, Superellipse(0.68f, 0.68f, 3.2f, 20), Rgb(50, 100, 235),
            MetalLook::GoldWhite, 12};
    c[3] = {"shape_baguette", "Baguette", GemBody::Baguette, BaguetteOutline(), Rgb(40, 195, 110),
            MetalLook::GoldStandard, 10};
    c[4] = {"shape_heart", "Heart", GemBody::Brilliant, Heart(1.46f, 40), Rgb(255, 95, 170), MetalLook::GoldRose, 10};
    c[5] = {"shape_pear", "Pear", GemBody::Brilliant, Pear(0.6f, 0.76f, 28), Rgb(160, 90, 230), MetalLook::GoldRose, 12};
    c[6] = {"shape_marquise", "Marquise", GemBody::Brilliant, Marquise(0.44f, 0.76f, 24), Rgb(255, 170, 40),
            MetalLook::GoldStandard, 12};
    c[7] = {"shape_emerald", "Emerald", GemBody::Brilliant, CutCornerRect(0.5f, 0.72f, 0.18f), Rgb(40, 200, 200),
            MetalLook::GoldWhite, 12};
    c[8] = {"shape_trillion", "Trillion", GemBody::Brilliant, Trillion(0.8f, 0.1f, 7), Rgb(160, 220, 50),
            MetalLook::GoldStandard, 12};
    c[9] = {"shape_star", "Star", GemBody::Brilliant, Star(0.8f, 0.4f, 5), Rgb(255, 80, 230), MetalLook::GoldMeteorite,
            10};
    for (ContourShape& shape : c) shape.outline = CounterClockwise(std::move(shape.outline));
    return c;
}

}  // namespace

const std::vector<ContourShape>& Contours() {
    static const std::vector<ContourShape> contours = MakeContours();
    return contours;
}

std::vector<Vector2> EllipseOutline(float rx, float ry, int points) {
    std::vector<Vector2> out;
    for (int i = 0; i < points; ++i) {
        // Starting half a step in puts an edge, not a corner, across the positive x axis. With 16
        // points the first lies at 11.25 degrees, so the round stone of 0.74 reaches only about
        // 0.726 in x.
        const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(points) + kPi / static_cast<float>(points);
        out.push_back({rx * std::cos(t), ry * std::sin(t)});
    }
    return out;
}

float SignedArea2(const std::vector<Vector2>& o) {
    float a = 0;
    // `j` trails `i` and starts at the last point, which closes the polygon. An empty outline
    // makes `j` wrap round, but the loop body never runs and the result is 0.
    for (std::size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) a += o[j].x * o[i].y - o[i].x * o[j].y;
    return a;
}

// An empty outline leaves min at 1e9 and max at -1e9, so check for points before using the box.
void OutlineBounds(const std::vector<Vector2>& outline, Vector2& min, Vector2& max) {
    min = {1e9f, 1e9f};
    max = {-1e9f, -1e9f};
    for (Vector2 p : outline) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
}

}  // namespace content::release_game
