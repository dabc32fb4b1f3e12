// GPU copies of engine textures. A texture is uploaded whole the first time
// (and after a resize); later only the rectangle applied since the last
// upload (Texture2D::TakeUploadRegion) is sent. Copies of textures that no
// longer exist are freed, and so are copies not drawn for a while (the
// pictures of another step of the game): the texture keeps its pixels, so
// the next use uploads it again, and the GPU holds only what is in use.
// Textures drawn but not changed for a while (a font's atlas between new
// glyphs, a finished dirt mask) have their CPU pixels compacted
// (Texture2D::Compact); a later write expands them again.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/gles/gl.h"
#include "platform/texture.h"

namespace engine::gles {

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // GL name of `texture` brought up to date; a white pixel for null.
    GLuint Get(const std::shared_ptr<Texture2D>& texture);
    GLuint white() const { return white_; }
    // Frees the copies of dead textures and of textures not asked for in
    // the last `idleFrames` frames (counted by NextFrame), and compacts the
    // CPU pixels of textures not changed in that time.
    void Prune(int idleFrames);
    void NextFrame() { ++frame_; }

    // Counters for tests and statistics: uploads so far and the pixels they sent.
    int fullUploads() const { return fullUploads_; }
    int partialUploads() const { return partialUploads_; }
    std::uint64_t uploadedPixels() const { return uploadedPixels_; }
    // Bytes of the GPU copies held now.
    std::uint64_t heldBytes() const;

private:
    struct Entry {
        GLuint name = 0;
        int width = 0, height = 0;
        std::uint64_t version = 0;
        FilterMode filter = FilterMode::Bilinear;
        WrapMode wrap = WrapMode::Clamp;
        std::weak_ptr<Texture2D> source;
        long long lastUsed = 0;  // frame
        long long changed = 0;   // frame of the last upload
        std::uint64_t compactTried = 0;  // the version Compact was last called at
    };
    void Update(Texture2D& texture, Entry& entry, bool fresh);

    std::unordered_map<const Texture2D*, Entry> textures_;
    GLuint white_ = 0;
    long long frame_ = 0;
    int fullUploads_ = 0, partialUploads_ = 0;
    std::uint64_t uploadedPixels_ = 0;
};

}  // namespace engine::gles
