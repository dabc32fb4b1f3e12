// Material: how a surface is drawn. A shader kind, a colour, a main texture
// and named properties ("_SplashTex", "_Glossiness", ...) that the renderer's
// shader for that kind reads. Materials are assets shared between renderers,
// so they are held as std::shared_ptr<Material>; changing a shared material
// changes every renderer that uses it (see Renderer::materials() for a copy
// of one's own).
//
// Properties each shader kind reads (missing ones take the default shown):
//   all       color, mainTexture (white when absent)
//   Lit       "_Glossiness" 0.3 (0..1, size and strength of the highlight)
//   Gem       "_Glossiness" 0.9, "_Sparkle" 1 (variation between facets),
//             "_FresnelColor" white
//   Metal     "_Glossiness" 0.8, "_Pattern" 0 (1: etched meteorite lines)
//   Dirt      the Gem properties for the stone below, "_SplashTex" (the mask:
//             its alpha is the share of dirt; none = no dirt), "_DirtColor"
//             (0.42, 0.36, 0.30)
//   Unlit     nothing more
//   Sprite / Particle   nothing more (blend is taken from `blend`)
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/fields.h"
#include "platform/math.h"
#include "platform/texture.h"

namespace engine {

enum class ShaderKind { Lit, Gem, Metal, Dirt, Unlit, Sprite, Particle };

// Opaque surfaces write depth and are drawn first; Alpha and Additive are
// drawn after every opaque surface, back to front, without writing depth.
enum class BlendMode { Opaque, Alpha, Additive };

template <>
struct EnumNames<ShaderKind> {
    static constexpr std::string_view names[] = {"Lit", "Gem", "Metal", "Dirt", "Unlit", "Sprite", "Particle"};
};
template <>
struct EnumNames<BlendMode> {
    static constexpr std::string_view names[] = {"Opaque", "Alpha", "Additive"};
};

// Names of the properties the renderer knows (see the file comment).
namespace MaterialProperty {
inline constexpr std::string_view SplashTex = "_SplashTex";
inline constexpr std::string_view Glossiness = "_Glossiness";
inline constexpr std::string_view Sparkle = "_Sparkle";
inline constexpr std::string_view FresnelColor = "_FresnelColor";
inline constexpr std::string_view Pattern = "_Pattern";
inline constexpr std::string_view DirtColor = "_DirtColor";
inline constexpr std::string_view DirtStrength = "_DirtStrength";  // 0..1, how strongly the dirt shader draws the mask
}  // namespace MaterialProperty

class Material {
public:
    Material() = default;
    Material(std::string materialName, ShaderKind kind, Color baseColor = Color::white());

    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    BlendMode blend = BlendMode::Opaque;
    Color color = Color::white();
    std::shared_ptr<Texture2D> mainTexture;
    // Draw both faces (thin surfaces, particles); otherwise back faces are culled.
    bool doubleSided = false;

    // The settings above; the named properties are read and written through
    // the calls below (scene files list them by kind).
    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("shader", shader);
        v("blend", blend);
        v("color", color);
        v("mainTexture", mainTexture);
        v("doubleSided", doubleSided);
    }

    // Named properties. "_MainTex" and "_Color" are the main texture and colour.
    void SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture);
    std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;  // null when unset
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property, Color fallback = Color::white()) const;
    bool HasProperty(std::string_view property) const;
    // Every named property set so far, by name.
    const std::map<std::string, std::shared_ptr<Texture2D>, std::less<>>& textureProperties() const { return textures_; }
    const std::map<std::string, float, std::less<>>& floatProperties() const { return floats_; }
    const std::map<std::string, Color, std::less<>>& colorProperties() const { return colors_; }

    // Drawn in the transparent pass.
    bool transparent() const { return blend != BlendMode::Opaque; }

    // Bumped by every Set call; lets a caller see that a shared material changed.
    std::uint64_t version() const { return version_; }

private:
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::uint64_t version_ = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

MaterialPtr MakeMaterial(std::string name, ShaderKind kind, Color color = Color::white());

// Ready-made looks.
enum class MetalLook { GoldStandard = 0, GoldWhite = 1, GoldRose = 2, GoldMeteorite = 3 };
template <>
struct EnumNames<MetalLook> {
    static constexpr std::string_view names[] = {"GoldStandard", "GoldWhite", "GoldRose", "GoldMeteorite"};
};
// Names "Gold_Standard", "Gold_White", "Gold_Rose", "Gold_Meteorite".
MaterialPtr MakeMetalMaterial(MetalLook look);
// A faceted gem of the given body colour.
MaterialPtr MakeGemMaterial(std::string name, Color color);
// A gem under a dirt layer given by `mask` ("_SplashTex"; may be null).
MaterialPtr MakeDirtyGemMaterial(std::string name, Color color, std::shared_ptr<Texture2D> mask);

}  // namespace engine
