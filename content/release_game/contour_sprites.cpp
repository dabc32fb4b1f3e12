/*
 * Paints a contour's pictures: outline points are first scaled and moved from world units to
 * pixels, then drawn on a new square canvas with y up, which becomes a sprite. The cutting outline
 * keeps a fixed scale so that it matches the stone in size. The three icons instead fit the gem
 * into a box of their own canvas and share PaintGem to draw it.
 */
#include "content/release_game/contour_sprites.h"

#include <algorithm>
#include <cmath>

#include "content/release_game/painter.h"

namespace content::release_game {

using engine::Vector2;

namespace {

std::vector<Vector2> Placed(const std::vector<Vector2>& outline, Vector2 centre, float scale, float shrink = 1.0f) {
    std::vector<Vector2> out;
    for (Vector2 p : outline) out.push_back(centre + p * (scale * shrink));
    return out;
}

// Pixels per outline unit that fit the outline into `box` pixels.
float FitScale(const std::vector<Vector2>& outline, float box) {
    Vector2 min, max;
    OutlineBounds(outline, min, max);
    // The reach is taken from the origin, not from the middle of the bounds, because the origin is
    // what lands on the picture's centre. A reach of 1.2 units in a box of 78.72 pixels gives
    // 39.36 / 1.2 = 32.8 pixels per unit. The floor of 0.001 avoids dividing by zero.
    const float extent = std::max({max.x, -min.x, max.y, -min.y});
    return box * 0.5f / std::max(extent, 1e-3f);
}

}  // namespace

void PaintGem(Painter& p, const ContourShape& shape, Vector2 centre, float ppu) {
    const std::vector<Vector2> outer = Placed(shape.outline, centre, ppu);
    // Shrunk about the same centre, so table[i] and outer[i] lie on one ray and can be joined as a
    // facet edge.
    const std::vector<Vector2> table = Placed(shape.outline, centre, ppu, 0.58f);
    const engine::Color body = shape.gemColor;
    const float h = static_cast<float>(p.height());
    // Body: light at the top, deeper below.
    p.FillPolygon(outer, [=](Vector2 q) { return engine::Color::Lerp(Shift(body, -0.35f), Shift(body, 0.25f), q.y / h); });
    // Facet lines from the table to the girdle.
    const std::size_t n = outer.size();
    // 40 points give step 5 and 8 lines, 20 points give step 2 and 10 lines; below 16 points each
    // corner gets a line.
    const std::size_t step = std::max<std::size_t>(1, n / 8);
    for (std::size_t i = 0; i < n; i += step) p.Line(table[i], outer[i], 1.4f, WithAlpha(Shift(body, 0.6f), 0.55f));
    p.FillPolygon(table, [=](Vector2 q) { return engine::Color::Lerp(Shift(body, 0.15f), Shift(body, 0.55f), q.y / h); });
    p.StrokePolygon(table, 1.5f, WithAlpha(engine::Color::white(), 0.7f));
    p.StrokePolygon(outer, 2.5f, WithAlpha(Shift(body, -0.5f), 0.9f));
    // A glint.
    Vector2 min, max;
    OutlineBounds(table, min, max);
    p.FillEllipse({min.x + (max.x - min.x) * 0.32f, min.y + (max.y - min.y) * 0.7f},
                  {(max.x - min.x) * 0.12f, (max.y - min.y) * 0.08f}, WithAlpha(engine::Color::white(), 0.8f));
}

std::shared_ptr<engine::Sprite> MakeOutlineSprite(const ContourShape& shape) {
    const int size = 256;
    Painter p(size, size);
    const Vector2 centre{size * 0.5f, size * 0.5f};
    // The same scale goes to ToSprite below, which keeps the picture at world size. The canvas
    // spans 2 units, so a point 1 unit from the origin already sits on its edge.
    const std::vector<Vector2> outline = Placed(shape.outline, centre, kOutlinePixelsPerUnit);
    p.StrokePolygon(outline, 11, engine::Color{0.1f, 0.05f, 0.15f, 0.28f});
    p.StrokePolygon(outline, 5, engine::Color{1, 1, 1, 0.95f});
    // Dashes of gem colour along the line, so the outline reads on light stones too.
    for (std::size_t i = 0; i < outline.size(); i += 2) {
        // The modulo lets the last point join the first when the count is odd.
        const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        p.Line(a, Vector2::Lerp(a, b, 0.5f), 2.5f, WithAlpha(Shift(shape.gemColor, -0.3f), 0.9f));
    }
    return p.ToSprite("Contour_" + shape.key, kOutlinePixelsPerUnit);
}

std::shared_ptr<engine::Sprite> MakeSmallContourSprite(const ContourShape& shape) {
    const int size = 96;
    Painter p(size, size);
    PaintGem(p, shape, {size * 0.5f, size * 0.5f}, FitScale(shape.outline, size * 0.82f));
    return p.ToSprite("ContourSmall_" + shape.key, 100.0f);
}

std::shared_ptr<engine::Sprite> MakeShopContourSprite(const ContourShape& shape) {
    const int size = 160;
    Painter p(size, size);
    p.FillCircle({size * 0.5f, size * 0.5f}, size * 0.48f, Rgb(255, 246, 236));
    p.StrokeCircle({size * 0.5f, size * 0.5f}, size * 0.46f, 4, WithAlpha(Shift(shape.gemColor, -0.2f), 0.6f));
    // The gem's half box is 49.6 pixels, so even a corner of that box, 70.1 from the centre, stays
    // inside the circle of radius 73.6.
    PaintGem(p, shape, {size * 0.5f, size * 0.5f}, FitScale(shape.outline, size * 0.62f));
    return p.ToSprite("ContourShop_" + shape.key, 100.0f);
}

std::shared_ptr<engine::Sprite> MakeOrderPreviewSprite(const ContourShape& shape) {
    const int size = 128;
    Painter p(size, size);
    // The band, then the gem on top of it.
    const engine::Color gold = shape.metal == engine::MetalLook::GoldWhite ? Rgb(215, 220, 230)
                              : shape.metal == engine::MetalLook::GoldRose ? Rgb(240, 170, 150)
                                                                          : Rgb(250, 200, 80);
    p.StrokeCircle({64, 44}, 34, 11, Shift(gold, -0.25f));
    p.StrokeCircle({64, 44}, 34, 6, gold);
    // The band's top is near y = 78 and the gem's box starts at 56, so the gem must be painted
    // last to cover the band where they meet.
    PaintGem(p, shape, {64, 84}, FitScale(shape.outline, 56));
    return p.ToSprite("OrderPreview_" + shape.key, 100.0f);
}

}  // namespace content::release_game
