// Label layout: word wrapping, alignment, truncation and best fit, in canvas
// units; glyph quads are made from the font's atlas at the screen's pixel size.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/gameobject.h"
#include "platform/ui_system.h"
#include "platform/ui_text.h"

namespace ui {

namespace {

struct Line {
    std::size_t begin = 0, end = 0;  // code point range, trailing spaces excluded
    float width = 0;
};

float Measure(const Font& font, const std::u32string& s, std::size_t begin, std::size_t end, float size) {
    float w = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (i > begin) w += font.Kerning(s[i - 1], s[i], size);
        w += font.Advance(s[i], size);
    }
    return w;
}

std::size_t TrimEnd(const std::u32string& s, std::size_t begin, std::size_t end) {
    while (end > begin && (s[end - 1] == U' ' || s[end - 1] == U'\t')) --end;
    return end;
}

// Greedy word wrap; maxWidth = infinity wraps only at newlines.
std::vector<Line> WrapLines(const Font& font, const std::u32string& s, float size, float maxWidth) {
    std::vector<Line> lines;
    auto push = [&](std::size_t b, std::size_t e) {
        e = TrimEnd(s, b, e);
        lines.push_back({b, e, Measure(font, s, b, e, size)});
    };
    std::size_t begin = 0, lastSpace = std::u32string::npos;
    float x = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c == U'\n') {
            push(begin, i);
            begin = i + 1;
            x = 0;
            lastSpace = std::u32string::npos;
            continue;
        }
        float adv = font.Advance(c, size) + (i > begin ? font.Kerning(s[i - 1], c, size) : 0.0f);
        if (c != U' ' && x + adv > maxWidth && i > begin) {
            if (lastSpace != std::u32string::npos) {
                push(begin, lastSpace);
                begin = lastSpace + 1;
            } else {
                push(begin, i);
                begin = i;
            }
            lastSpace = std::u32string::npos;
            x = Measure(font, s, begin, i, size);
            adv = font.Advance(c, size) + (i > begin ? font.Kerning(s[i - 1], c, size) : 0.0f);
        }
        if (c == U' ') lastSpace = i;
        x += adv;
    }
    push(begin, s.size());
    return lines;
}

}  // namespace

struct Text::LayoutCache {
    // Inputs.
    std::string text;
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
    struct PlacedGlyph {
        const Font::Glyph* glyph;
        Rect local;
    };
    std::vector<PlacedGlyph> glyphs;
    std::shared_ptr<Font> fontRef;
    int usedSize = 0;
    int lines = 0;

    bool Matches(const Text& t, const Font* f, const GraphicGeometry& g) const {
        return text == t.text && font == f && f && atlasVersion == f->atlasLayoutVersion() && fontSize == t.fontSize &&
               minSize == t.resizeTextMinSize && maxSize == t.resizeTextMaxSize && bestFit == t.resizeTextForBestFit &&
               lineSpacing == t.lineSpacing && alignment == t.alignment && wrap == t.horizontalOverflow &&
               vwrap == t.verticalOverflow && rect == g.rect && scaleFactor == g.scaleFactor;
    }
};

Text::CacheSlot::CacheSlot() = default;
Text::CacheSlot::CacheSlot(const CacheSlot&) {}
Text::CacheSlot& Text::CacheSlot::operator=(const CacheSlot&) {
    cache.reset();
    return *this;
}
Text::CacheSlot::~CacheSlot() = default;

std::shared_ptr<Font> Text::ResolvedFont() const {
    if (font) return font;
    UISystem& system = engine().GetService<UISystem>();
    if (!fontName.empty()) return system.GetFont(fontName);
    return system.DefaultFont(fontStyle);
}

float Text::preferredWidth() const {
    std::shared_ptr<Font> f = ResolvedFont();
    if (!f || !f->valid()) return 0;
    std::u32string s = DecodeUtf8(text);
    float w = 0;
    for (const Line& l : WrapLines(*f, s, static_cast<float>(fontSize), std::numeric_limits<float>::infinity()))
        w = std::max(w, l.width);
    return w;
}

float Text::preferredHeight() const {
    std::shared_ptr<Font> f = ResolvedFont();
    if (!f || !f->valid()) return 0;
    std::u32string s = DecodeUtf8(text);
    float size = static_cast<float>(fontSize);
    float maxWidth = std::numeric_limits<float>::infinity();
    if (horizontalOverflow == HorizontalWrapMode::Wrap)
        if (RectTransform* rt = rectTransform()) maxWidth = std::max(1.0f, rt->rect().width);
    std::size_t n = WrapLines(*f, s, size, maxWidth).size();
    float lh = f->LineHeight(size) * lineSpacing;
    return static_cast<float>(n - 1) * lh + (f->Ascent(size) - f->Descent(size));
}

const Text::LayoutCache* Text::Layout(const GraphicGeometry& g) {
    std::shared_ptr<Font> f = font;
    if (!f) {
        UISystem* system = g.system ? g.system : &engine().GetService<UISystem>();
        f = fontName.empty() ? system->DefaultFont(fontStyle) : system->GetFont(fontName);
    }
    if (!f || !f->valid() || text.empty()) {
        slot_.cache.reset();
        usedFontSize_ = fontSize;
        lineCount_ = 0;
        return nullptr;
    }
    if (slot_.cache && slot_.cache->Matches(*this, f.get(), g)) return slot_.cache.get();

    auto cache = std::make_unique<LayoutCache>();
    const std::u32string s = DecodeUtf8(text);
    const Rect r = g.rect;
    const float maxWidth = horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(0.0f, r.width)
                                                                           : std::numeric_limits<float>::infinity();

    auto blockHeight = [&](std::size_t lines, float size) {
        return static_cast<float>(lines - 1) * f->LineHeight(size) * lineSpacing + (f->Ascent(size) - f->Descent(size));
    };
    int size = std::max(1, fontSize);
    if (resizeTextForBestFit) {
        // Largest size in [min, max] whose lines fit the rectangle.
        int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize)), hi = std::max(lo, resizeTextMaxSize);
        auto fits = [&](int sz) {
            auto lines = WrapLines(*f, s, static_cast<float>(sz), maxWidth);
            if (blockHeight(lines.size(), static_cast<float>(sz)) > r.height + 0.01f) return false;
            for (const Line& l : lines)
                if (l.width > r.width + 0.01f) return false;
            return true;
        };
        size = lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (fits(mid)) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    const float fsize = static_cast<float>(size);
    std::vector<Line> lines = WrapLines(*f, s, fsize, maxWidth);
    const float lh = f->LineHeight(fsize) * lineSpacing;
    const float asc = f->Ascent(fsize), desc = f->Descent(fsize);
    std::size_t visible = lines.size();
    if (verticalOverflow == VerticalWrapMode::Truncate) {
        visible = 0;
        while (visible < lines.size() && static_cast<float>(visible) * lh + (asc - desc) <= r.height + 0.5f) ++visible;
    }

    const int anchor = static_cast<int>(alignment);
    const int column = anchor % 3, row = anchor / 3;  // column: left, centre, right; row: upper, middle, lower
    const float block = visible > 0 ? blockHeight(visible, fsize) : 0.0f;
    float top = r.y + r.height;
    if (row == 1) top = r.y + r.height * 0.5f + block * 0.5f;
    else if (row == 2) top = r.y + block;

    const int pixelSize = std::clamp(static_cast<int>(std::lround(fsize * g.scaleFactor)), 1, 256);
    const float k = fsize / static_cast<float>(pixelSize);
    for (std::size_t li = 0; li < visible; ++li) {
        const Line& line = lines[li];
        float x = r.x;
        if (column == 1) x = r.x + (r.width - line.width) * 0.5f;
        else if (column == 2) x = r.x + r.width - line.width;
        const float baseline = top - asc - static_cast<float>(li) * lh;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            char32_t c = s[i];
            if (i > line.begin) x += f->Kerning(s[i - 1], c, fsize);
            if (c != U' ' && c != U'\t' && c != U'\r') {
                const Font::Glyph* glyph = f->GetGlyph(c, pixelSize);
                if (glyph && glyph->size.x > 0 && glyph->size.y > 0)
                    cache->glyphs.push_back({glyph, Rect{x + glyph->offset.x * k, baseline + glyph->offset.y * k,
                                                         glyph->size.x * k, glyph->size.y * k}});
            }
            x += f->Advance(c, fsize);
        }
    }

    cache->text = text;
    cache->font = f.get();
    cache->atlasVersion = f->atlasLayoutVersion();
    cache->fontSize = fontSize;
    cache->minSize = resizeTextMinSize;
    cache->maxSize = resizeTextMaxSize;
    cache->bestFit = resizeTextForBestFit;
    cache->lineSpacing = lineSpacing;
    cache->alignment = alignment;
    cache->wrap = horizontalOverflow;
    cache->vwrap = verticalOverflow;
    cache->rect = r;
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

void Text::Prepare(const GraphicGeometry& g) { Layout(g); }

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
        q.uv = {Vector2{uv.x, uv.y}, Vector2{uv.x + uv.width, uv.y}, Vector2{uv.x + uv.width, uv.y + uv.height},
                Vector2{uv.x, uv.y + uv.height}};
        out.push_back(std::move(q));
    }
}

}  // namespace ui
