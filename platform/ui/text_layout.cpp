// Line breaking, shrink to fit and ellipsis for labels (see ui_text_layout.h).
// Our own break rules rather than a full Unicode line breaker: the game's
// languages (Latin, Cyrillic, Greek, and CJK for completeness) need only
// these, and they are cheap enough to run for every best-fit candidate.
#include "platform/ui_text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui_text.h"

namespace ui {

namespace {

constexpr char32_t kEllipsis = U'\u2026';

bool IsBreakingSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }
bool IsZeroWidthSpace(char32_t c) { return c == U'\u200B'; }

// Wide scripts that break between any two characters.
bool IsIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF01 && c <= 0xFF60) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Characters that stay with what comes before them: no line starts with one.
bool IsClosing(char32_t c) {
    switch (c) {
        case U'!': case U'?': case U',': case U'.': case U':': case U';': case U')': case U']': case U'}':
        case U'%': case U'\u00BB': case U'\u203A': case U'\u2026': case U'\u201D': case U'\u2019':
        case U'\u2030': case U'\u3001': case U'\u3002': case U'\uFF0C': case U'\uFF0E': case U'\uFF1A':
        case U'\uFF1B': case U'\uFF01': case U'\uFF1F': case U'\uFF09': case U'\u300D': case U'\u300F':
        case U'\u3011': case U'\u3009': case U'\u300B': case U'\u30FC':
            return true;
        default:
            return false;
    }
}

// Characters that stay with what comes after them: no line ends with one.
bool IsOpening(char32_t c) {
    switch (c) {
        case U'(': case U'[': case U'{': case U'\u00AB': case U'\u2039': case U'\u00BF': case U'\u00A1':
        case U'\u201E': case U'\uFF08': case U'\u300C': case U'\u300E': case U'\u3010': case U'\u3008':
        case U'\u300A':
            return true;
        default:
            return false;
    }
}

bool IsDash(char32_t c) { return c == U'-' || c == U'\u2010' || c == U'\u2013' || c == U'\u2014'; }

// A letter of any script the fonts cover (enough to tell "well-known" from "-5").
bool IsLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||
           (c >= 0x370 && c <= 0x52F) || IsIdeographic(c);
}

struct Metrics {
    const Font& font;
    const std::u32string& s;
    float size;

    float Advance(std::size_t i) const { return IsZeroWidthSpace(s[i]) ? 0.0f : font.Advance(s[i], size); }
    float Width(std::size_t begin, std::size_t end) const {
        float w = 0;
        for (std::size_t i = begin; i < end; ++i) {
            if (i > begin) w += font.Kerning(s[i - 1], s[i], size);
            w += Advance(i);
        }
        return w;
    }
    float EllipsisWidth() const { return font.Advance(kEllipsis, size); }
};

std::size_t TrimEnd(const std::u32string& s, std::size_t begin, std::size_t end) {
    while (end > begin && (IsBreakingSpace(s[end - 1]) || IsZeroWidthSpace(s[end - 1]) || s[end - 1] == U'\r')) --end;
    return end;
}

struct RawLine {
    std::size_t begin = 0, end = 0;
    float width = 0;
};

// Greedy wrapping at break opportunities; a first segment wider than
// maxWidth makes an overwide line rather than being split.
std::vector<RawLine> Wrap(const Metrics& m, const std::vector<bool>& breaks, float maxWidth) {
    const std::u32string& s = m.s;
    std::vector<RawLine> lines;
    auto push = [&](std::size_t b, std::size_t e) {
        e = TrimEnd(s, b, e);
        lines.push_back({b, e, m.Width(b, e)});
    };
    std::size_t paragraph = 0;
    while (paragraph <= s.size()) {
        std::size_t stop = s.find(U'\n', paragraph);
        if (stop == std::u32string::npos) stop = s.size();
        std::size_t start = paragraph;
        while (true) {
            if (m.Width(start, TrimEnd(s, start, stop)) <= maxWidth) {
                push(start, stop);
                break;
            }
            // The farthest opportunity whose line still fits, else the nearest one.
            std::size_t best = 0, first = 0;
            for (std::size_t i = start + 1; i < stop; ++i) {
                if (!breaks[i]) continue;
                if (first == 0) first = i;
                if (m.Width(start, TrimEnd(s, start, i)) <= maxWidth) best = i;
                else break;
            }
            std::size_t at = best ? best : first;
            if (at == 0) {
                push(start, stop);
                break;
            }
            push(start, at);
            start = at;
        }
        paragraph = stop + 1;
    }
    return lines;
}

float BlockHeight(const Font& f, std::size_t lines, float size, float spacing) {
    if (lines == 0) return 0;
    return static_cast<float>(lines - 1) * f.LineHeight(size) * spacing + (f.Ascent(size) - f.Descent(size));
}

bool Fits(const Font& f, const std::vector<RawLine>& lines, float size, const TextLayoutInput& in, bool checkHeight) {
    for (const RawLine& l : lines)
        if (l.width > in.rect.width + 0.01f) return false;
    return !checkHeight || BlockHeight(f, lines.size(), size, in.lineSpacing) <= in.rect.height + 0.01f;
}

// Shortens `line` until it and an ellipsis fit `maxWidth`.
void Ellipsize(const Metrics& m, TextLayoutLine& line, float maxWidth) {
    const float dots = m.EllipsisWidth();
    std::size_t end = line.end;
    while (end > line.begin && m.Width(line.begin, end) + dots > maxWidth) --end;
    line.end = TrimEnd(m.s, line.begin, end);
    line.width = m.Width(line.begin, line.end) + dots;
    line.ellipsis = true;
}

}  // namespace

std::vector<bool> LineBreakOpportunities(const std::u32string& s) {
    std::vector<bool> breaks(s.size(), false);
    for (std::size_t i = 1; i < s.size(); ++i) {
        const char32_t prev = s[i - 1], c = s[i];
        if (IsBreakingSpace(c) || c == U'\n' || prev == U'\n') continue;
        if (IsBreakingSpace(prev)) {
            // After a run of spaces, unless it only separates closing or
            // opening punctuation from its word ("Génial !", "« oui »").
            std::size_t k = i - 1;
            while (k > 0 && IsBreakingSpace(s[k - 1])) --k;
            const bool opensBefore = k > 0 && IsOpening(s[k - 1]);
            breaks[i] = !IsClosing(c) && !opensBefore && k > 0;
        } else if (IsZeroWidthSpace(prev)) {
            breaks[i] = true;
        } else if (IsDash(prev)) {
            breaks[i] = i >= 2 && IsLetter(s[i - 2]) && IsLetter(c);
        } else if (IsIdeographic(prev) || IsIdeographic(c)) {
            breaks[i] = !IsClosing(c) && !IsOpening(prev);
        }
    }
    return breaks;
}

std::vector<float> LineWidths(const Font& font, const std::u32string& text, float size, float maxWidth) {
    const Metrics m{font, text, size};
    std::vector<float> widths;
    for (const RawLine& l : Wrap(m, LineBreakOpportunities(text), maxWidth)) widths.push_back(l.width);
    return widths;
}

TextLayoutResult LayoutText(const Font& font, const std::u32string& s, const TextLayoutInput& in) {
    TextLayoutResult out;
    const std::vector<bool> breaks = LineBreakOpportunities(s);
    const float maxWidth = in.wrap ? std::max(0.0f, in.rect.width) : std::numeric_limits<float>::infinity();
    auto wrapAt = [&](int size) { return Wrap(Metrics{font, s, static_cast<float>(size)}, breaks, maxWidth); };

    int size = std::max(1, in.fontSize);
    std::vector<RawLine> raw;
    if (in.bestFit) {
        // Largest size in [min, max] whose lines fit the rectangle; the
        // minimum when none does.
        int lo = std::max(1, std::min(in.minSize, in.maxSize)), hi = std::max(lo, in.maxSize);
        size = lo;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (Fits(font, wrapAt(mid), static_cast<float>(mid), in, true)) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    raw = wrapAt(size);
    const float fsize = static_cast<float>(size);
    const Metrics m{font, s, fsize};
    const float lh = font.LineHeight(fsize) * in.lineSpacing;
    const float asc = font.Ascent(fsize);

    // Lines kept: all, or those above the bottom (at least one).
    std::size_t visible = raw.size();
    if (in.truncate || in.bestFit) {
        visible = 1;
        while (visible < raw.size() && BlockHeight(font, visible + 1, fsize, in.lineSpacing) <= in.rect.height + 0.5f)
            ++visible;
    }
    for (std::size_t i = 0; i < visible; ++i) {
        TextLayoutLine line;
        line.begin = raw[i].begin;
        line.end = raw[i].end;
        line.width = raw[i].width;
        const bool cutBelow = i + 1 == visible && visible < raw.size();
        if (cutBelow || (in.wrap && line.width > in.rect.width + 0.01f)) Ellipsize(m, line, in.rect.width);
        out.complete = out.complete && !line.ellipsis;
        out.lines.push_back(line);
    }
    out.complete = out.complete && visible == raw.size();
    out.size = size;

    const int anchor = static_cast<int>(in.alignment);
    const int column = anchor % 3, row = anchor / 3;  // column: left, centre, right; row: upper, middle, lower
    const Rect& r = in.rect;
    const float block = BlockHeight(font, visible, fsize, in.lineSpacing);
    float top = r.y + r.height;
    if (row == 1) top = r.y + r.height * 0.5f + block * 0.5f;
    else if (row == 2) top = r.y + block;
    float x0 = std::numeric_limits<float>::infinity(), x1 = -x0;
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        TextLayoutLine& line = out.lines[i];
        line.x = r.x;
        if (column == 1) line.x = r.x + (r.width - line.width) * 0.5f;
        else if (column == 2) line.x = r.x + r.width - line.width;
        line.baseline = top - asc - static_cast<float>(i) * lh;
        x0 = std::min(x0, line.x);
        x1 = std::max(x1, line.x + line.width);
    }
    if (!out.lines.empty()) out.bounds = {x0, top - block, x1 - x0, block};
    return out;
}

}  // namespace ui
