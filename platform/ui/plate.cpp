#include <algorithm>

#include "platform/gameobject.h"
#include "platform/ui/sliced.h"
#include "platform/ui_graphic.h"
#include "platform/ui_text.h"

namespace ui {

Rect Plate::PlateRect(Rect rect) const {
    Rect inner = rect;
    if (const Text* label = GetComponent<Text>())
        if (const TextLayoutResult* layout = label->lastLayout(); layout && !layout->lines.empty()) inner = layout->bounds;
    Rect r{inner.x - padding.x, inner.y - padding.y, inner.width + 2 * padding.x, inner.height + 2 * padding.y};
    if (r.width < minWidth) {
        r.x -= (minWidth - r.width) * 0.5f;
        r.width = minWidth;
    }
    return r;
}

void Plate::ModifyQuads(const GraphicGeometry& geometry, std::vector<engine::DrawQuad>& quads) {
    if (quads.empty()) return;
    const Rect r = PlateRect(geometry.rect);
    std::vector<engine::DrawQuad> out;
    Color c = color;
    if (const Graphic* graphic = GetComponent<Graphic>()) c.a *= graphic->drawColor().a;
    const engine::Sprite* s = sprite.get();
    if (s && (s->border.x > 0 || s->border.y > 0 || s->border.z > 0 || s->border.w > 0)) {
        const float ppu = geometry.referencePixelsPerUnit > 0 ? s->pixelsPerUnit / geometry.referencePixelsPerUnit : 1.0f;
        detail::AppendSliced(out, geometry.toScreen, r, *s, ppu, c);
    } else {
        detail::AppendRect(out, geometry.toScreen, r, s, c);
    }
    out.insert(out.end(), quads.begin(), quads.end());
    quads = std::move(out);
}

}  // namespace ui
