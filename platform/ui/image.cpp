/*
 * Turns an image's settings and its placed rectangle into textured quads appended to the caller's
 * list. Populate takes one of three routes, nine-slice, plain rectangle or partial fill, and each
 * ends in AddUnitQuad, which maps points of a unit square to screen corners and texture
 * coordinates alike. Borders and native size go from sprite pixels to canvas units through a
 * pixels-per-unit ratio. Space is y-up, so the first row of a sliced sprite is the bottom one.
 */
#include <algorithm>
#include <cmath>

#include "platform/ui_canvas.h"
#include "platform/ui_graphic.h"
#include "platform/ui/sliced.h"

namespace ui {

namespace {

using engine::DrawQuad;

struct SpriteUV {
    Vector2 min{0, 0}, max{1, 1};
};

// Without a texture of positive size the full 0 to 1 range is returned, which also avoids dividing
// by zero. A sprite at x 32 and 64 wide in a texture 128 wide gives u from 0.25 to 0.75.
SpriteUV UVOf(const engine::Sprite* sprite) {
    SpriteUV uv;
    if (!sprite || !sprite->texture || sprite->texture->width() <= 0 || sprite->texture->height() <= 0) return uv;
    Rect pr = sprite->pixelRect();
    float w = static_cast<float>(sprite->texture->width()), h = static_cast<float>(sprite->texture->height());
    uv.min = {pr.x / w, pr.y / h};
    uv.max = {(pr.x + pr.width) / w, (pr.y + pr.height) / h};
    return uv;
}

Vector2 LerpV(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

// A quad given by four points in the unit square of `local` (and of the uv
// rectangle), in drawing order.
void AddUnitQuad(std::vector<DrawQuad>& out, const Affine2& toScreen, Rect local, SpriteUV uv,
                 const std::array<Vector2, 4>& unit, const std::shared_ptr<engine::Texture2D>& texture, Color color) {
    DrawQuad q;
    q.texture = texture;
    q.color = color;
    Vector2 lmin{local.x, local.y}, lmax{local.x + local.width, local.y + local.height};
    for (int i = 0; i < 4; ++i) {
        // Position and texture coordinate come from the same unit point, so a partial quad cuts
        // the picture off instead of squeezing it.
        q.corners[static_cast<std::size_t>(i)] = toScreen.Apply(LerpV(lmin, lmax, unit[static_cast<std::size_t>(i)]));
        q.uv[static_cast<std::size_t>(i)] = LerpV(uv.min, uv.max, unit[static_cast<std::size_t>(i)]);
    }
    out.push_back(std::move(q));
}

void AddRectQuad(std::vector<DrawQuad>& out, const Affine2& toScreen, Rect local, SpriteUV uv,
                 const std::shared_ptr<engine::Texture2D>& texture, Color color) {
    AddUnitQuad(out, toScreen, local, uv, {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}}, texture, color);
}

// Shrinks one side of the rectangle to the sprite's proportions and shares the freed room out by
// the pivot. A 200x100 sprite in a 100x100 rectangle becomes 50 high, and with pivot.y 0.5 it
// moves up by 25. Empty sizes return the rectangle unchanged, since the ratios would divide by
// zero.
Rect PreserveAspect(Rect r, Vector2 spriteSize, Vector2 pivot) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float spriteAspect = spriteSize.x / spriteSize.y, rectAspect = r.width / r.height;
    if (spriteAspect > rectAspect) {
        float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

// Point where direction `d` from the centre of the unit square meets its edge.
Vector2 EdgePoint(Vector2 d) {
    // Dividing by the larger component stretches the direction until it touches the square: a 45
    // degree direction lands on the corner (1, 1). A near-zero direction gives the centre.
    float m = std::max(std::fabs(d.x), std::fabs(d.y));
    if (m < 1e-9f) return {0.5f, 0.5f};
    return Vector2{0.5f, 0.5f} + d * (0.5f / m);
}

}  // namespace

namespace detail {

// Cuts the rectangle by four x and four y lines into up to nine pieces, so corners keep their size
// while edges and centre stretch. Border x, y, z, w are left, bottom, right and top in sprite
// pixels.
void AppendSliced(std::vector<DrawQuad>& out, const Affine2& toScreen, Rect r, const engine::Sprite& sprite, float ppu,
                  Color c, bool fillCenter) {
    const engine::Sprite* s = &sprite;
    const std::shared_ptr<engine::Texture2D>& texture = s->texture;
    const SpriteUV uv = UVOf(s);
    // Written as a negated comparison so that NaN falls back to 1 as well.
    if (!(ppu > 1e-6f)) ppu = 1;
    float bl = s->border.x / ppu, bb = s->border.y / ppu, br = s->border.z / ppu, bt = s->border.w / ppu;
    // Borders that do not fit shrink in proportion: 30 + 30 in a width of 40 become 20 + 20,
    // leaving a middle column of width zero. The test for a positive sum guards the division.
    if (bl + br > r.width && bl + br > 0) {
        float k = r.width / (bl + br);
        bl *= k;
        br *= k;
    }
    if (bb + bt > r.height && bb + bt > 0) {
        float k = r.height / (bb + bt);
        bb *= k;
        bt *= k;
    }
    Rect pr = s->pixelRect();
    float tw = s->texture ? static_cast<float>(s->texture->width()) : 1.0f;
    float th = s->texture ? static_cast<float>(s->texture->height()) : 1.0f;
    float xs[4] = {r.x, r.x + bl, r.x + r.width - br, r.x + r.width};
    float ys[4] = {r.y, r.y + bb, r.y + r.height - bt, r.y + r.height};
    // Texture cuts use the unscaled borders, so a shrunken border still shows its whole strip of
    // the sprite.
    float us[4] = {uv.min.x, (pr.x + s->border.x) / tw, (pr.x + pr.width - s->border.z) / tw, uv.max.x};
    float vs[4] = {uv.min.y, (pr.y + s->border.y) / th, (pr.y + pr.height - s->border.w) / th, uv.max.y};
    for (int yi = 0; yi < 3; ++yi)
        for (int xi = 0; xi < 3; ++xi) {
            if (xi == 1 && yi == 1 && !fillCenter) continue;
            Rect piece{xs[xi], ys[yi], xs[xi + 1] - xs[xi], ys[yi + 1] - ys[yi]};
            // Drops the columns and rows that a zero border or the shrinking above left empty.
            if (piece.width <= 0 || piece.height <= 0) continue;
            SpriteUV puv{{us[xi], vs[yi]}, {us[xi + 1], vs[yi + 1]}};
            AddRectQuad(out, toScreen, piece, puv, texture, c);
        }
}

void AppendRect(std::vector<DrawQuad>& out, const Affine2& toScreen, Rect r, const engine::Sprite* sprite, Color c) {
    AddRectQuad(out, toScreen, r, UVOf(sprite), sprite ? sprite->texture : nullptr, c);
}

}  // namespace detail

// Sprite pixels per canvas unit: a sprite at 200 on a canvas with reference 100 gives 2, so 64
// pixels span 32 units. The result is always positive, so callers can divide by it.
float Image::pixelsPerUnit() const {
    float spritePpu = activeSprite() ? activeSprite()->pixelsPerUnit : 100.0f;
    const Canvas* c = canvas();
    float reference = c ? c->referencePixelsPerUnit : 100.0f;
    float ppu = (reference > 0 ? spritePpu / reference : 1.0f) * pixelsPerUnitMultiplier;
    return ppu > 1e-6f ? ppu : 1.0f;
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    const auto& s = activeSprite();
    if (!rt || !s) return;
    // With both anchors equal, sizeDelta is the size itself and not an offset from the parent's
    // size.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = s->size() / pixelsPerUnit();
}

void Image::Populate(const GraphicGeometry& g, std::vector<DrawQuad>& out) {
    const engine::Sprite* s = activeSprite().get();
    std::shared_ptr<engine::Texture2D> texture = s ? s->texture : nullptr;
    SpriteUV uv = UVOf(s);
    Color c = drawColor();
    Rect r = g.rect;
    const Vector2 pivot = g.pivot;

    // A sliced image whose sprite has no border falls through to the plain quad below, without the
    // aspect correction.
    if (type == Type::Sliced && s && (s->border.x > 0 || s->border.y > 0 || s->border.z > 0 || s->border.w > 0)) {
        float ppu = (g.referencePixelsPerUnit > 0 ? s->pixelsPerUnit / g.referencePixelsPerUnit : 1.0f) * pixelsPerUnitMultiplier;
        detail::AppendSliced(out, g.toScreen, r, *s, ppu, c, fillCenter);
        return;
    }

    // Done before the fill, so a partial fill covers a share of the fitted rectangle and not of
    // the original one.
    if (preserveAspect && s && type != Type::Sliced) r = PreserveAspect(r, s->size(), pivot);

    if (type != Type::Filled) {
        AddRectQuad(out, g.toScreen, r, uv, texture, c);
        return;
    }

    float f = engine::Clamp01(fillAmount);
    if (f <= 0) return;
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            // The fill is the span from a to b. An amount of 0.25 from the right gives 0.75 to 1,
            // the right quarter of both rectangle and picture.
            float a = fillOrigin == Right ? 1 - f : 0, b = fillOrigin == Right ? 1 : f;
            AddUnitQuad(out, g.toScreen, r, uv, {Vector2{a, 0}, Vector2{b, 0}, Vector2{b, 1}, Vector2{a, 1}}, texture, c);
            return;
        }
        case FillMethod::Vertical: {
            float a = fillOrigin == Top ? 1 - f : 0, b = fillOrigin == Top ? 1 : f;
            AddUnitQuad(out, g.toScreen, r, uv, {Vector2{0, a}, Vector2{1, a}, Vector2{1, b}, Vector2{0, b}}, texture, c);
            return;
        }
        case FillMethod::Radial360:
            break;
    }
    // A full circle needs one quad instead of four.
    if (f >= 1) {
        AddRectQuad(out, g.toScreen, r, uv, texture, c);
        return;
    }
    // Radial: the unit square in four quadrants from the origin's direction,
    // each swept up to the fill angle as one (possibly degenerate) quad.
    Vector2 start;
    switch (fillOrigin) {
        case Right360: start = {1, 0}; break;
        case Top360: start = {0, 1}; break;
        case Left360: start = {-1, 0}; break;
        default: start = {0, -1}; break;
    }
    const float sign = fillClockwise ? -1.0f : 1.0f;  // clockwise turns negative in y-up space
    // Rotates the start direction by the given angle. From the bottom (0, -1), 90 degrees
    // clockwise gives (-1, 0), the left side.
    auto dir = [&](float degrees) {
        float a = sign * degrees * engine::Deg2Rad, cs = std::cos(a), sn = std::sin(a);
        return Vector2{start.x * cs - start.y * sn, start.x * sn + start.y * cs};
    };
    const float total = f * 360.0f;
    const Vector2 centre{0.5f, 0.5f};
    for (int k = 0; k < 4; ++k) {
        // The part of the sweep inside quadrant k. A fill of 0.3 is 108 degrees: 90 in the first
        // quadrant, 18 in the second, then nothing, which ends the loop.
        float a = std::clamp(total - 90.0f * static_cast<float>(k), 0.0f, 90.0f);
        if (a <= 0) break;
        float base = 90.0f * static_cast<float>(k);
        Vector2 m0 = EdgePoint(dir(base));
        Vector2 end = EdgePoint(dir(base + a));
        std::array<Vector2, 4> unit;
        // Up to 45 degrees the outline stays on one edge and a triangle with a doubled last point
        // is enough. Beyond that the corner at 45 degrees must be included, or the straight line
        // to the end point would cut it off.
        if (a <= 45.0f) unit = {centre, m0, end, end};
        else unit = {centre, m0, EdgePoint(dir(base + 45.0f)), end};
        AddUnitQuad(out, g.toScreen, r, uv, unit, texture, c);
    }
}

void RawImage::Populate(const GraphicGeometry& g, std::vector<engine::DrawQuad>& out) {
    // uvRect is passed on unclamped, so it may reach outside 0 to 1.
    SpriteUV uv{{uvRect.x, uvRect.y}, {uvRect.x + uvRect.width, uvRect.y + uvRect.height}};
    AddRectQuad(out, g.toScreen, g.rect, uv, texture, drawColor());
}

}  // namespace ui
