// Laying a string out in a rectangle: lines broken only where the writing
// allows it (after spaces, after dashes between words, between CJK
// characters, at zero-width spaces and newlines; never before closing
// punctuation nor inside a word), the font shrunk to fit when asked, and an
// ellipsis as the last resort, so the text never leaves its rectangle.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/math.h"

namespace ui {

using engine::Rect;
class Font;
enum class TextAnchor;

// breaks[i] is true when a line may start at code point i (0 < i < size).
// A newline always ends its line; the line after it starts after it.
std::vector<bool> LineBreakOpportunities(const std::u32string& text);

struct TextLayoutInput {
    Rect rect;                      // local units
    int fontSize = 14;
    bool bestFit = false;           // largest size in [minSize, maxSize] that fits
    int minSize = 10, maxSize = 40;
    float lineSpacing = 1;
    TextAnchor alignment{};
    bool wrap = true;               // false: lines end only at newlines
    bool truncate = true;           // false: lines below the rectangle are kept
};

struct TextLayoutLine {
    std::size_t begin = 0, end = 0;  // code points shown, trailing spaces excluded
    float width = 0;                 // including the ellipsis
    float x = 0, baseline = 0;       // start of the line, local units
    bool ellipsis = false;           // "…" drawn after `end` (text was cut)
};

struct TextLayoutResult {
    int size = 0;                        // font size used
    std::vector<TextLayoutLine> lines;   // visible lines
    bool complete = true;                // every character shown, no ellipsis
    Rect bounds;                         // the lines' boxes (advance x ascent..descent)
};

// The layout of `text` in `input.rect`. With bestFit the size is the
// largest one whose lines fit (width, and height); when none fits, or
// without bestFit when the given size does not fit, lines that are too wide
// and the last line kept before the bottom (when truncating, or with
// bestFit) end in an ellipsis. A line too wide for a wrapping rectangle is
// never split inside a word.
TextLayoutResult LayoutText(const Font& font, const std::u32string& text, const TextLayoutInput& input);

// Widths of the lines without a rectangle (wrapping at `maxWidth`, or only at
// newlines when it is infinite), for preferred sizes.
std::vector<float> LineWidths(const Font& font, const std::u32string& text, float size, float maxWidth);

}  // namespace ui
