#include "platform/gles/uniform_texels.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine::gles {

namespace {

struct UvBox {
    float u0, v0, u1, v1;
};

UvBox BoxOf(const std::array<Vector2, 4>& uv) {
    UvBox b{uv[0].x, uv[0].y, uv[0].x, uv[0].y};
    for (const Vector2& p : uv) {
        b.u0 = std::min(b.u0, p.x), b.u1 = std::max(b.u1, p.x);
        b.v0 = std::min(b.v0, p.y), b.v1 = std::max(b.v1, p.y);
    }
    return b;
}

// Texels a bilinear lookup between coordinates a and b (0..1) can touch
// along an axis of `size` texels, edges clamped.
std::pair<int, int> TexelSpan(float a, float b, int size) {
    const float s = static_cast<float>(size);
    const int first = static_cast<int>(std::floor(a * s - 0.5f));
    const int last = static_cast<int>(std::floor(b * s - 0.5f)) + 1;
    return {std::clamp(first, 0, size - 1), std::clamp(last, 0, size - 1)};
}

}  // namespace

std::optional<Color32> UniformTexels(const Texture2D& texture, const std::array<Vector2, 4>& uv) {
    if (texture.width() <= 0 || texture.height() <= 0) return std::nullopt;
    const UvBox b = BoxOf(uv);
    if (texture.wrapMode == WrapMode::Repeat && (b.u0 < 0 || b.v0 < 0 || b.u1 > 1 || b.v1 > 1)) return std::nullopt;
    const auto [x0, x1] = TexelSpan(b.u0, b.u1, texture.width());
    const auto [y0, y1] = TexelSpan(b.v0, b.v1, texture.height());
    // Works on a compacted texture's runs as they are.
    return texture.UniformColor(x0, y0, x1, y1);
}

std::size_t UniformTexelMemo::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>{}(k.texture) ^ (std::hash<std::uint64_t>{}(k.version) * 31);
    for (float f : {k.u0, k.v0, k.u1, k.v1}) h = h * 1000003u ^ std::hash<float>{}(f);
    return h;
}

std::optional<Color32> UniformTexelMemo::Find(const std::shared_ptr<Texture2D>& texture,
                                              const std::array<Vector2, 4>& uv) {
    if (!texture) return std::nullopt;
    const UvBox b = BoxOf(uv);
    const Key key{texture.get(), texture->version(), b.u0, b.v0, b.u1, b.v1};
    auto found = answers_.find(key);
    if (found != answers_.end() && found->second.source.lock() == texture) return found->second.color;
    if (answers_.size() >= kMaxAnswers) answers_.clear();
    const std::optional<Color32> color = UniformTexels(*texture, uv);
    answers_[key] = Answer{texture, color};
    return color;
}

bool UniformTexelMemo::Opaque(const std::shared_ptr<Texture2D>& texture) {
    if (!texture) return false;
    auto found = opaque_.find(texture.get());
    if (found != opaque_.end() && found->second.version == texture->version() && found->second.source.lock() == texture)
        return found->second.opaque;
    if (opaque_.size() >= kMaxAnswers) opaque_.clear();
    const bool opaque = texture->Opaque();
    opaque_[texture.get()] = Opacity{texture, texture->version(), opaque};
    return opaque;
}

}  // namespace engine::gles
