// Labels: the layout of ui_text_layout.h in canvas units, kept until an input
// changes; glyph quads are made from the font's atlas at the screen's pixel size.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/gameobject.h"
#include "platform/ui_system.h"
#include "platform/ui_text.h"

namespace ui {

// One finished layout together with the inputs it was made from. A new Text field that affects
// layout must be added here, compared in Matches and stored in Layout, or labels will keep showing
// the old arrangement.
struct Text::LayoutCache {
    // Inputs.
    std::string text;
    // Used only for comparison; fontRef below is what owns the font.
    const Font* font = nullptr;
    std::uint64_t atlasVersion = 0;
    int fontSize = 0, minSize = 0, maxSize = 0;
    bool bestFit = false;
    float lineSpacing = 0;
    TextAnchor alignment{};
    HorizontalWrapMode wrap{};
    VerticalWrapMode vwrap{};
    Rect rect;
    float scaleFactor = 0;
    // Outputs.
    TextLayoutResult result;
    // `glyph` is borrowed from the font, `local` is the glyph's box in the label's own units.
    struct PlacedGlyph {
        const Font::Glyph* glyph;
        Rect local;
    };
    std::vector<PlacedGlyph> glyphs;
    // Keeps the font alive as long as the glyph pointers are held. It also prevents another font
    // from appearing at the same address and matching by accident.
    std::shared_ptr<Font> fontRef;
    int usedSize = 0;
    int lines = 0;

    // Colour and screen transform are absent on purpose of reuse: Populate reads both afresh, so
    // recolouring or moving a label needs no new layout. The scale factor does count, because it
    // sets the pixel size of the glyphs.
    bool Matches(const Text& t, const Font* f, const GraphicGeometry& g) const {
        return text == t.text && font == f && f && atlasVersion == f->atlasLayoutVersion() && fontSize == t.fontSize &&
               minSize == t.resizeTextMinSize && maxSize == t.resizeTextMaxSize && bestFit == t.resizeTextForBestFit &&
               lineSpacing == t.lineSpacing && alignment == t.alignment && wrap == t.horizontalOverflow &&
               vwrap == t.verticalOverflow && rect == g.rect && scaleFactor == g.scaleFactor;
    }
};

Text::CacheSlot::CacheSlot() = default;
// A copied label starts without a layout and builds its own when first needed; assignment likewise
// drops the one it had.
Text::CacheSlot::CacheSlot(const CacheSlot&) {}
Text::CacheSlot& Text::CacheSlot::operator=(const CacheSlot&) {
    cache.reset();
    return *this;
}
Text::CacheSlot::~CacheSlot() = default;

// An explicit font wins over a name, and a name over the default. fontStyle matters only for the
// default.
std::shared_ptr<Font> Text::ResolvedFont() const {
    if (font) return font;
    UISystem& system = engine().GetService<UISystem>();
    if (!fontName.empty()) return system.GetFont(fontName);
    return system.DefaultFont(fontStyle);
}

// The widest line at fontSize with wrapping off, so only line feeds split the text. Best fit isn't
// considered, and a missing or invalid font gives 0.
float Text::preferredWidth() const {
    std::shared_ptr<Font> f = ResolvedFont();
    if (!f || !f->valid()) return 0;
    float w = 0;
    for (float line : LineWidths(*f, DecodeUtf8(text), static_cast<float>(fontSize), std::numeric_limits<float>::infinity()))
        w = std::max(w, line);
    return w;
}

float Text::preferredHeight() const {
    std::shared_ptr<Font> f = ResolvedFont();
    if (!f || !f->valid()) return 0;
    float size = static_cast<float>(fontSize);
    float maxWidth = std::numeric_limits<float>::infinity();
    // Wrapped text is measured at the rectangle's present width, so the width must be settled
    // before this height means anything.
    if (horizontalOverflow == HorizontalWrapMode::Wrap)
        if (RectTransform* rt = rectTransform()) maxWidth = std::max(1.0f, rt->rect().width);
    std::size_t n = LineWidths(*f, DecodeUtf8(text), size, maxWidth).size();
    float lh = f->LineHeight(size) * lineSpacing;
    // Steps between baselines plus one line's own extent. With a line step of 24, ascent 18 and
    // descent -5, three lines need 48 + 23 = 71. LineWidths returns at least one line even for
    // empty text, so n - 1 can't wrap around.
    return static_cast<float>(n - 1) * lh + (f->Ascent(size) - f->Descent(size));
}

TextLayoutInput Text::LayoutInput(Rect rect) const {
    TextLayoutInput input;
    input.rect = rect;
    input.fontSize = fontSize;
    input.bestFit = resizeTextForBestFit;
    input.minSize = resizeTextMinSize;
    input.maxSize = resizeTextMaxSize;
    input.lineSpacing = lineSpacing;
    input.alignment = alignment;
    input.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    input.truncate = verticalOverflow == VerticalWrapMode::Truncate;
    return input;
}

// Returns the layout for the present inputs, reusing the stored one if it still matches, or null
// when there is nothing to draw. The pointer belongs to the slot and lasts until the next rebuild
// or reset.
const Text::LayoutCache* Text::Layout(const GraphicGeometry& g) {
    std::shared_ptr<Font> f = font;
    if (!f) {
        UISystem* system = g.system ? g.system : &engine().GetService<UISystem>();
        f = fontName.empty() ? system->DefaultFont(fontStyle) : system->GetFont(fontName);
    }
    if (!f || !f->valid() || text.empty()) {
        // Dropping the old layout makes lastLayout return null too, so no one sees lines of text
        // that is gone.
        slot_.cache.reset();
        usedFontSize_ = fontSize;
        lineCount_ = 0;
        return nullptr;
    }
    if (slot_.cache && slot_.cache->Matches(*this, f.get(), g)) return slot_.cache.get();

    auto cache = std::make_unique<LayoutCache>();
    const std::u32string s = DecodeUtf8(text);
    cache->result = LayoutText(*f, s, LayoutInput(g.rect));
    // With best fit on, this can differ from fontSize.
    const int size = cache->result.size;
    const std::size_t visible = cache->result.lines.size();

    const float fsize = static_cast<float>(size);
    // Glyphs are requested at the size they have on screen, and k turns their pixels back into
    // label units. Size 20 at scale 1.5 asks for 30 pixels, so k is 0.667 and a glyph 15 pixels
    // wide covers 10 units. Above 256 pixels the glyph is stretched instead.
    const int pixelSize = std::clamp(static_cast<int>(std::lround(fsize * g.scaleFactor)), 1, 256);
    const float k = fsize / static_cast<float>(pixelSize);
    auto place = [&](char32_t c, float x, float baseline) {
        // Blanks need no quad; the loop below still moves x past them.
        if (c == U' ' || c == U'\t' || c == U'\r') return;
        const Font::Glyph* glyph = f->GetGlyph(c, pixelSize);
        if (glyph && glyph->size.x > 0 && glyph->size.y > 0)
            cache->glyphs.push_back({glyph, Rect{x + glyph->offset.x * k, baseline + glyph->offset.y * k,
                                                 glyph->size.x * k, glyph->size.y * k}});
    };
    for (const TextLayoutLine& line : cache->result.lines) {
        float x = line.x;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            // Kerning and advances are summed as in the line measurement, at the layout size and
            // not the pixel size, so glyphs end where the line's width says. The first character
            // of a line has no left neighbour to kern with.
            if (i > line.begin) x += f->Kerning(s[i - 1], s[i], fsize);
            place(s[i], x, line.baseline);
            // A zero-width space marks a break and takes no room.
            x += s[i] == U'\u200B' ? 0.0f : f->Advance(s[i], fsize);
        }
        // The ellipsis isn't part of the text, so it goes after the last kept character, unkerned,
        // just as its width was counted.
        if (line.ellipsis) place(U'\u2026', x, line.baseline);
    }

    cache->text = text;
    cache->font = f.get();
    // Read after the glyph requests above: if they changed the version, the stored number is
    // already the new one and the next call still matches.
    cache->atlasVersion = f->atlasLayoutVersion();
    cache->fontSize = fontSize;
    cache->minSize = resizeTextMinSize;
    cache->maxSize = resizeTextMaxSize;
    cache->bestFit = resizeTextForBestFit;
    cache->lineSpacing = lineSpacing;
    cache->alignment = alignment;
    cache->wrap = horizontalOverflow;
    cache->vwrap = verticalOverflow;
    cache->rect = g.rect;
    cache->scaleFactor = g.scaleFactor;
    cache->fontRef = f;
    cache->usedSize = size;
    cache->lines = static_cast<int>(visible);
    usedFontSize_ = size;
    lineCount_ = static_cast<int>(visible);
    // Texture coordinates are read from the glyphs when quads are made, so
    // they stay current when the atlas grows later.
    slot_.cache = std::move(cache);
    return slot_.cache.get();
}

// Does the layout and glyph requests without making quads. A later Populate with the same inputs
// finds the result ready.
void Text::Prepare(const GraphicGeometry& g) { Layout(g); }

// Null before the first layout and after one without text or a valid font.
const TextLayoutResult* Text::lastLayout() const { return slot_.cache ? &slot_.cache->result : nullptr; }

void Text::Populate(const GraphicGeometry& g, std::vector<engine::DrawQuad>& out) {
    const LayoutCache* cache = Layout(g);
    if (!cache) return;
    const Color c = drawColor();
    const std::shared_ptr<engine::Texture2D>& atlas = cache->fontRef->atlas();
    for (const auto& pg : cache->glyphs) {
        engine::DrawQuad q;
        q.texture = atlas;
        q.alphaOnly = true;
        q.color = c;
        q.corners = MapRect(g.toScreen, pg.local);
        const Rect& uv = pg.glyph->uv;
        // Runs around the glyph's box from its origin, x first; the order has to agree with the
        // corners from MapRect or the glyph would appear turned or mirrored.
        q.uv = {Vector2{uv.x, uv.y}, Vector2{uv.x + uv.width, uv.y}, Vector2{uv.x + uv.width, uv.y + uv.height},
                Vector2{uv.x, uv.y + uv.height}};
        out.push_back(std::move(q));
    }
}

}  // namespace ui
