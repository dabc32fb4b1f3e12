#include "platform/ui_graphic.h"

#include "platform/gameobject.h"
#include "platform/ui_canvas.h"

namespace ui {

bool Graphic::HitTest(Vector2 local, const GraphicGeometry& geometry) const { return geometry.rect.Contains(local); }

Color Graphic::drawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(true); }

void Shadow::AppendCopies(std::vector<engine::DrawQuad>& quads, std::size_t count, Vector2 offset,
                          std::vector<engine::DrawQuad>& out) const {
    for (std::size_t i = 0; i < count; ++i) {
        engine::DrawQuad q = quads[i];
        for (Vector2& c : q.corners) c += offset;
        float a = useGraphicAlpha ? effectColor.a * q.color.a : effectColor.a;
        q.color = {effectColor.r, effectColor.g, effectColor.b, a};
        out.push_back(std::move(q));
    }
}

void Shadow::ModifyQuads(const GraphicGeometry& geometry, std::vector<engine::DrawQuad>& quads) {
    std::vector<engine::DrawQuad> out;
    out.reserve(quads.size() * 2);
    AppendCopies(quads, quads.size(), geometry.toScreen.ApplyVector(effectDistance), out);
    out.insert(out.end(), quads.begin(), quads.end());
    quads = std::move(out);
}

void Outline::ModifyQuads(const GraphicGeometry& geometry, std::vector<engine::DrawQuad>& quads) {
    std::vector<engine::DrawQuad> out;
    out.reserve(quads.size() * 5);
    const Vector2 d = effectDistance;
    for (Vector2 local : {Vector2{d.x, d.y}, Vector2{d.x, -d.y}, Vector2{-d.x, d.y}, Vector2{-d.x, -d.y}})
        AppendCopies(quads, quads.size(), geometry.toScreen.ApplyVector(local), out);
    out.insert(out.end(), quads.begin(), quads.end());
    quads = std::move(out);
}

}  // namespace ui
