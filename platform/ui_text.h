// Text: TrueType fonts with a glyph atlas, labels, and UTF-8 helpers
// (decoding, upper and lower case by language).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/texture.h"
#include "platform/ui_graphic.h"

namespace ui {

// ---- UTF-8 ----

// Code points of `utf8`; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);
// Byte length of `utf8` without its last code point (0 for an empty string).
std::size_t Utf8DropLast(std::string_view utf8);

// Case mapping for Latin (ASCII, Latin-1, Latin Extended-A), Greek and
// Cyrillic. `language` is a system language name or code ("Turkish", "tr",
// "Azerbaijani", "az"): those map i <-> İ and ı <-> I; all others use the
// general rules. Characters without a case pass through.
std::string ToUpper(std::string_view utf8, std::string_view language = {});
std::string ToLower(std::string_view utf8, std::string_view language = {});

// ---- fonts ----

// A TrueType font file with its glyph atlas. Glyphs are rasterised on first
// use at a whole pixel height into one atlas texture (white, coverage in
// alpha: draw with DrawQuad::alphaOnly). A font whose file could not be read
// is not valid: it has no glyphs and labels using it draw nothing.
class Font {
public:
    struct Glyph {
        Rect uv;             // in the atlas, 0..1
        Vector2 offset;      // bitmap's bottom left relative to the pen on the baseline, pixels, y up
        Vector2 size;        // bitmap size, pixels (0 for blanks)
        float advance = 0;   // pixels
    };

    // Reads the file; on failure logs one error and returns an invalid font.
    // `face` picks one font of a collection (.ttc); plain files have face 0.
    static std::shared_ptr<Font> Load(const std::string& path, std::string name = {}, int face = 0);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool valid() const;
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }

    // Metrics at a pixel height (em box to line height as the font says).
    float Ascent(float pixelHeight) const;   // above the baseline, > 0
    float Descent(float pixelHeight) const;  // below the baseline, < 0
    float LineHeight(float pixelHeight) const;
    float Advance(char32_t codepoint, float pixelHeight) const;
    float Kerning(char32_t left, char32_t right, float pixelHeight) const;
    bool HasGlyph(char32_t codepoint) const;

    // The glyph at a whole pixel height (1..256), rasterised into the atlas
    // when first asked for. nullptr for an invalid font or a full atlas.
    const Glyph* GetGlyph(char32_t codepoint, int pixelHeight);
    // The atlas texture (Apply is called after new glyphs are added).
    const std::shared_ptr<engine::Texture2D>& atlas() const { return atlas_; }
    int glyphCount() const;
    // Bumped when the atlas grows (earlier texture coordinates are stale).
    std::uint64_t atlasLayoutVersion() const;

private:
    struct Impl;
    Font() = default;
    void GrowAtlas();

    std::uint64_t layoutVersion_ = 0;

    std::string name_, path_;
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<engine::Texture2D> atlas_;
};

// ---- labels ----

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold };

// A label: a string drawn in a font inside the RectTransform's rectangle.
class Text : public engine::ComponentOf<Text, Graphic> {
public:
    std::string text;
    // The font; when null, fontName is looked up by the UI system (an empty
    // name means its default font, bold for FontStyle::Bold).
    std::shared_ptr<Font> font;
    std::string fontName;
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 14;                 // canvas units (em height)
    float lineSpacing = 1;             // multiplies the font's line height
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false; // the largest size in [min, max] that fits
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    template <class V>
    void Fields(V& v) {
        Graphic::Fields(v);
        v("text", text);
        v("font", font);
        v("fontName", fontName);
        v("fontStyle", fontStyle);
        v("fontSize", fontSize);
        v("lineSpacing", lineSpacing);
        v("alignment", alignment);
        v("horizontalOverflow", horizontalOverflow);
        v("verticalOverflow", verticalOverflow);
        v("resizeTextForBestFit", resizeTextForBestFit);
        v("resizeTextMinSize", resizeTextMinSize);
        v("resizeTextMaxSize", resizeTextMaxSize);
    }

    // The font this label draws with (font, else fontName from the UI system).
    std::shared_ptr<Font> ResolvedFont() const;
    void SetFont(std::shared_ptr<Font> f) { font = std::move(f); }

    // Size of the whole text without wrapping (width) or wrapped to the
    // current width (height), canvas units.
    float preferredWidth() const;
    float preferredHeight() const;
    // The font size used in the last layout (best fit may lower it).
    int usedFontSize() const { return usedFontSize_; }
    // Number of lines in the last layout.
    int lineCount() const { return lineCount_; }

    void Prepare(const GraphicGeometry& geometry) override;
    void Populate(const GraphicGeometry& geometry, std::vector<engine::DrawQuad>& out) override;

private:
    struct LayoutCache;
    // The last layout (glyph positions in local units); never shared by copies.
    struct CacheSlot {
        CacheSlot();
        CacheSlot(const CacheSlot&);
        CacheSlot& operator=(const CacheSlot&);
        ~CacheSlot();
        std::unique_ptr<LayoutCache> cache;
    };
    const LayoutCache* Layout(const GraphicGeometry& geometry);

    int usedFontSize_ = 0;
    int lineCount_ = 0;
    CacheSlot slot_;
};

using Label = Text;

}  // namespace ui

template <>
struct engine::EnumNames<ui::TextAnchor> {
    static constexpr std::string_view names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                 "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                 "LowerLeft",  "LowerCenter",  "LowerRight"};
};
template <>
struct engine::EnumNames<ui::HorizontalWrapMode> {
    static constexpr std::string_view names[] = {"Wrap", "Overflow"};
};
template <>
struct engine::EnumNames<ui::VerticalWrapMode> {
    static constexpr std::string_view names[] = {"Truncate", "Overflow"};
};
template <>
struct engine::EnumNames<ui::FontStyle> {
    static constexpr std::string_view names[] = {"Normal", "Bold"};
};
