// Finds quads whose texture is one colour over all the texels they sample
// (the middle of a nine-sliced panel, a solid bar): those are drawn as plain
// colour, which a software rasteriser fills several times faster than a
// filtered texture. The answer for a texture's rectangle is kept until the
// texture changes; the memo is bounded.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/math.h"
#include "platform/texture.h"

namespace engine::gles {

// The one colour of the texels that bilinear sampling of `texture` at
// texture coordinates `uv` can read, or nothing when they differ (or the
// coordinates wrap around a repeating texture).
std::optional<Color32> UniformTexels(const Texture2D& texture, const std::array<Vector2, 4>& uv);

class UniformTexelMemo {
public:
    std::optional<Color32> Find(const std::shared_ptr<Texture2D>& texture, const std::array<Vector2, 4>& uv);
    // True when every texel of `texture` is fully opaque.
    bool Opaque(const std::shared_ptr<Texture2D>& texture);
    std::size_t size() const { return answers_.size() + opaque_.size(); }

private:
    struct Key {
        const Texture2D* texture;
        std::uint64_t version;
        float u0, v0, u1, v1;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Answer {
        std::weak_ptr<Texture2D> source;  // the key's texture, if it still lives
        std::optional<Color32> color;
    };
    static constexpr std::size_t kMaxAnswers = 4096;
    std::unordered_map<Key, Answer, KeyHash> answers_;
    struct Opacity {
        std::weak_ptr<Texture2D> source;
        std::uint64_t version = 0;
        bool opaque = false;
    };
    std::unordered_map<const Texture2D*, Opacity> opaque_;
};

}  // namespace engine::gles
