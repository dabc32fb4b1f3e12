#include "platform/gles/texture_cache.h"

namespace engine::gles {

TextureCache::TextureCache() {
    const Color32 white{255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

TextureCache::~TextureCache() {
    for (auto& [key, e] : textures_) glDeleteTextures(1, &e.name);
    glDeleteTextures(1, &white_);
}

GLuint TextureCache::Get(const std::shared_ptr<Texture2D>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return white_;
    Entry& e = textures_[texture.get()];
    bool fresh = false;
    if (e.source.lock() != texture) {
        // New, or a new texture at the address of a dead one.
        if (e.name) glDeleteTextures(1, &e.name);
        e = Entry{};
        e.source = texture;
        glGenTextures(1, &e.name);
        fresh = true;
    }
    e.lastUsed = frame_;
    if (fresh || e.version != texture->version() || e.filter != texture->filterMode || e.wrap != texture->wrapMode)
        Update(*texture, e, fresh);
    return e.name;
}

void TextureCache::Update(Texture2D& texture, Entry& e, bool fresh) {
    glBindTexture(GL_TEXTURE_2D, e.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const int w = texture.width(), h = texture.height();
    PixelRect region = texture.TakeUploadRegion();
    // A compacted texture's runs are decoded for the upload only.
    std::vector<Color32> scratch;
    const Color32* pixels = texture.PixelsForUpload(scratch);
    const bool whole = fresh || w != e.width || h != e.height;
    if (whole) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        ++fullUploads_;
        uploadedPixels_ += static_cast<std::uint64_t>(w) * h;
    } else if (!region.empty()) {
        // Only the changed rectangle: rows of the full texture, skipped to it.
        region.x0 = std::max(region.x0, 0), region.y0 = std::max(region.y0, 0);
        region.x1 = std::min(region.x1, w), region.y1 = std::min(region.y1, h);
        if (!region.empty()) {
            glPixelStorei(GL_UNPACK_ROW_LENGTH, w);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, region.x0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, region.y0);
            glTexSubImage2D(GL_TEXTURE_2D, 0, region.x0, region.y0, region.x1 - region.x0, region.y1 - region.y0,
                            GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
            ++partialUploads_;
            uploadedPixels_ += static_cast<std::uint64_t>(region.x1 - region.x0) * (region.y1 - region.y0);
        }
    }
    const GLint filter = texture.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture.wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    e.width = w, e.height = h;
    e.changed = frame_;
    e.version = texture.version();
    e.filter = texture.filterMode;
    e.wrap = texture.wrapMode;
}

std::uint64_t TextureCache::heldBytes() const {
    std::uint64_t bytes = 0;
    for (const auto& [key, e] : textures_) bytes += static_cast<std::uint64_t>(e.width) * e.height * 4;
    return bytes;
}

void TextureCache::Prune(int idleFrames) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        Entry& e = it->second;
        const std::shared_ptr<Texture2D> texture = e.source.lock();
        if (!texture || frame_ - e.lastUsed > idleFrames) {
            glDeleteTextures(1, &e.name);
            it = textures_.erase(it);
            continue;
        }
        // Once per version: a picture that does not compact is not scanned again.
        if (frame_ - e.changed > idleFrames && e.version == texture->version() && e.compactTried != e.version) {
            texture->Compact();
            e.compactTried = e.version;
        }
        ++it;
    }
}

}  // namespace engine::gles
