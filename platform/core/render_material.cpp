/*
 * Keeps a material's named textures, floats and colours, and builds the ready-made metal and gem
 * looks. The names _MainTex and _Color lead to the members mainTexture and color, not to the maps,
 * so access by name and by member see the same value. Setters raise version_ even if the value
 * stays the same, while getters never add an entry. The metal and gem functions start from
 * MakeMaterial and fill in the rest through the setters.
 */
#include "platform/material.h"

namespace engine {

namespace {
constexpr std::string_view kMainTex = "_MainTex";
constexpr std::string_view kColor = "_Color";
}  // namespace

Material::Material(std::string materialName, ShaderKind kind, Color baseColor)
    : name(std::move(materialName)), shader(kind), color(baseColor) {}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture) {
    ++version_;
    if (property == kMainTex) {
        mainTexture = std::move(texture);
        return;
    }
    // The lookup uses the string_view as it is; a std::string is built only when the name is new.
    auto it = textures_.find(property);
    if (it == textures_.end()) textures_.emplace(std::string(property), std::move(texture));
    else it->second = std::move(texture);
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view property) const {
    if (property == kMainTex) return mainTexture;
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
    ++version_;
    auto it = floats_.find(property);
    if (it == floats_.end()) floats_.emplace(std::string(property), value);
    else it->second = value;
}

// The fallback is returned only for a name that has no entry; a stored 0 is returned as 0.
float Material::GetFloat(std::string_view property, float fallback) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

void Material::SetColor(std::string_view property, Color value) {
    ++version_;
    if (property == kColor) {
        color = value;
        return;
    }
    auto it = colors_.find(property);
    if (it == colors_.end()) colors_.emplace(std::string(property), value);
    else it->second = value;
}

Color Material::GetColor(std::string_view property, Color fallback) const {
    // The base colour has a value at all times, so the fallback plays no part for _Color.
    if (property == kColor) return color;
    auto it = colors_.find(property);
    return it == colors_.end() ? fallback : it->second;
}

bool Material::HasProperty(std::string_view property) const {
    // These two are reported as present even while mainTexture is null.
    if (property == kMainTex || property == kColor) return true;
    return textures_.contains(property) || floats_.contains(property) || colors_.contains(property);
}

MaterialPtr MakeMaterial(std::string name, ShaderKind kind, Color color) {
    return std::make_shared<Material>(std::move(name), kind, color);
}

MaterialPtr MakeMetalMaterial(MetalLook look) {
    struct Look {
        const char* name;
        Color color;
        float gloss;
        float pattern;
    };
    static constexpr Look kLooks[] = {
        {"Gold_Standard", {1.00f, 0.77f, 0.34f}, 0.85f, 0.0f},
        {"Gold_White", {0.90f, 0.90f, 0.87f}, 0.88f, 0.0f},
        {"Gold_Rose", {0.97f, 0.64f, 0.55f}, 0.85f, 0.0f},
        {"Gold_Meteorite", {0.62f, 0.63f, 0.66f}, 0.70f, 1.0f},
    };
    // The enum value is the row index, so the rows must follow the order of MetalLook, and the
    // bound of 3 must change with the table's length. Values out of range get the first row.
    int i = static_cast<int>(look);
    if (i < 0 || i > 3) i = 0;
    auto m = MakeMaterial(kLooks[i].name, ShaderKind::Metal, kLooks[i].color);
    m->SetFloat(MaterialProperty::Glossiness, kLooks[i].gloss);
    m->SetFloat(MaterialProperty::Pattern, kLooks[i].pattern);
    return m;
}

MaterialPtr MakeGemMaterial(std::string name, Color color) {
    auto m = MakeMaterial(std::move(name), ShaderKind::Gem, color);
    m->SetFloat(MaterialProperty::Glossiness, 0.9f);
    m->SetFloat(MaterialProperty::Sparkle, 1.0f);
    return m;
}

// Uses the same gloss and sparkle as MakeGemMaterial, so the two differ in shader kind, dirt
// colour and mask.
MaterialPtr MakeDirtyGemMaterial(std::string name, Color color, std::shared_ptr<Texture2D> mask) {
    auto m = MakeMaterial(std::move(name), ShaderKind::Dirt, color);
    m->SetFloat(MaterialProperty::Glossiness, 0.9f);
    m->SetFloat(MaterialProperty::Sparkle, 1.0f);
    m->SetColor(MaterialProperty::DirtColor, {0.42f, 0.36f, 0.30f, 1.0f});
    m->SetTexture(MaterialProperty::SplashTex, std::move(mask));
    return m;
}

}  // namespace engine
