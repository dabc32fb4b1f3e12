// TrueType fonts through stb_truetype (compiled into libstb), with glyphs
// rasterised on demand into one atlas texture per font.
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "platform/log.h"
#include "platform/ui_text.h"

namespace ui {

namespace {
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasStartHeight = 512;
constexpr int kAtlasMaxHeight = 4096;
constexpr int kPadding = 1;  // empty pixels around each glyph so bilinear reads do not bleed
constexpr int kMaxPixelHeight = 256;
}  // namespace

struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units
    struct Entry {
        Glyph glyph;
        int x = 0, y = 0, w = 0, h = 0;  // atlas pixels
    };
    std::unordered_map<std::uint64_t, Entry> glyphs;
    // Shelf packing: rows of glyphs from the bottom of the atlas up.
    int penX = 0, penY = 0, rowHeight = 0;
    bool fullWarned = false;

    float Scale(float pixelHeight) const { return stbtt_ScaleForMappingEmToPixels(&info, pixelHeight); }
};

std::shared_ptr<Font> Font::Load(const std::string& path, std::string name, int face) {
    std::shared_ptr<Font> font(new Font());
    font->path_ = path;
    font->name_ = name.empty() ? path : std::move(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::LogError("Font file not found: " + path + " (labels with this font draw nothing)");
        return font;
    }
    auto impl = std::make_unique<Impl>();
    impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int offset = impl->data.empty() || face < 0 ? -1 : stbtt_GetFontOffsetForIndex(impl->data.data(), face);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        engine::LogError("Font file is not a TrueType font: " + path + " (labels with this font draw nothing)");
        return font;
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    font->impl_ = std::move(impl);
    font->atlas_ = std::make_shared<engine::Texture2D>(kAtlasWidth, kAtlasStartHeight, engine::Color32{255, 255, 255, 0},
                                                       "FontAtlas " + font->name_);
    font->atlas_->filterMode = engine::FilterMode::Bilinear;
    return font;
}

Font::~Font() = default;

bool Font::valid() const { return impl_ != nullptr; }

float Font::Ascent(float px) const { return impl_ ? impl_->ascent * impl_->Scale(px) : 0.0f; }
float Font::Descent(float px) const { return impl_ ? impl_->descent * impl_->Scale(px) : 0.0f; }
float Font::LineHeight(float px) const {
    return impl_ ? (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(px) : 0.0f;
}

float Font::Advance(char32_t cp, float px) const {
    if (!impl_) return 0;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(cp), &advance, &bearing);
    return advance * impl_->Scale(px);
}

float Font::Kerning(char32_t a, char32_t b, float px) const {
    if (!impl_) return 0;
    return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b)) * impl_->Scale(px);
}

bool Font::HasGlyph(char32_t cp) const {
    return impl_ && stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)) != 0;
}

int Font::glyphCount() const { return impl_ ? static_cast<int>(impl_->glyphs.size()) : 0; }

std::uint64_t Font::atlasLayoutVersion() const { return layoutVersion_; }

const Font::Glyph* Font::GetGlyph(char32_t cp, int pixelHeight) {
    if (!impl_) return nullptr;
    pixelHeight = std::clamp(pixelHeight, 1, kMaxPixelHeight);
    const std::uint64_t key = (static_cast<std::uint64_t>(cp) << 9) | static_cast<std::uint64_t>(pixelHeight);
    if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return &it->second.glyph;

    Impl& im = *impl_;
    const float scale = im.Scale(static_cast<float>(pixelHeight));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&im.info, static_cast<int>(cp), scale, scale, &x0, &y0, &x1, &y1);
    const int w = std::max(0, x1 - x0), h = std::max(0, y1 - y0);

    Impl::Entry entry;
    entry.glyph.advance = Advance(cp, static_cast<float>(pixelHeight));
    entry.glyph.offset = {static_cast<float>(x0), static_cast<float>(-y1)};
    entry.glyph.size = {static_cast<float>(w), static_cast<float>(h)};
    if (w > 0 && h > 0) {
        if (w + 2 * kPadding > kAtlasWidth) return nullptr;
        // Next shelf when the row is full; grow the atlas when out of rows.
        if (im.penX + w + 2 * kPadding > kAtlasWidth) {
            im.penX = 0;
            im.penY += im.rowHeight;
            im.rowHeight = 0;
        }
        while (im.penY + h + 2 * kPadding > atlas_->height()) {
            if (atlas_->height() >= kAtlasMaxHeight) {
                if (!im.fullWarned) engine::LogWarning("Font atlas full: " + name_ + " (further glyphs are not drawn)");
                im.fullWarned = true;
                return nullptr;
            }
            GrowAtlas();
        }
        entry.x = im.penX + kPadding;
        entry.y = im.penY + kPadding;
        entry.w = w;
        entry.h = h;
        im.penX += w + 2 * kPadding;
        im.rowHeight = std::max(im.rowHeight, h + 2 * kPadding);

        std::vector<unsigned char> bitmap(static_cast<std::size_t>(w) * h);
        stbtt_MakeCodepointBitmap(&im.info, bitmap.data(), w, h, w, scale, scale, static_cast<int>(cp));
        engine::Color32* px = atlas_->data();
        const int aw = atlas_->width();
        for (int row = 0; row < h; ++row) {
            // Bitmap rows run top down; texture rows bottom up.
            const int ty = entry.y + (h - 1 - row);
            for (int col = 0; col < w; ++col)
                px[static_cast<std::size_t>(ty) * aw + entry.x + col] =
                    engine::Color32{255, 255, 255, bitmap[static_cast<std::size_t>(row) * w + col]};
        }
        atlas_->MarkDirty({entry.x, entry.y, entry.x + w, entry.y + h});
        atlas_->Apply();
    }
    const float aw = static_cast<float>(atlas_->width()), ah = static_cast<float>(atlas_->height());
    entry.glyph.uv = {entry.x / aw, entry.y / ah, entry.w / aw, entry.h / ah};
    auto [it, inserted] = im.glyphs.emplace(key, entry);
    (void)inserted;
    return &it->second.glyph;
}

void Font::GrowAtlas() {
    const int w = atlas_->width(), oldH = atlas_->height(), newH = std::min(oldH * 2, kAtlasMaxHeight);
    std::vector<engine::Color32> old = atlas_->GetPixels32();
    atlas_->Resize(w, newH, engine::Color32{255, 255, 255, 0});
    std::copy(old.begin(), old.end(), atlas_->data());
    atlas_->Apply();
    for (auto& [key, e] : impl_->glyphs)
        e.glyph.uv = {e.x / static_cast<float>(w), e.y / static_cast<float>(newH), e.w / static_cast<float>(w),
                      e.h / static_cast<float>(newH)};
    ++layoutVersion_;
}

}  // namespace ui
