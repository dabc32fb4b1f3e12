// Named physics layers (0..31), process-wide like project settings. Built in:
// "Default" = 0, "TransparentFX" = 1, "Ignore Raycast" = 2, "Water" = 4,
// "UI" = 5. The game's own layers are registered by name and get the first
// free index from 8 up.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    int value = 0;  // bit i set: layer i included

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }

    static constexpr int kEverything = -1;

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // "" when the layer has no name.
    static std::string LayerToName(int layer);
    // Mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int GetMask(Names... names) { return GetMask({std::string_view(names)...}); }

    // Gives `name` a layer (returns the existing one if already named); -1 with
    // a logged error when all 32 are taken or the name is empty.
    static int Register(std::string_view name);
    // Names a given layer (replacing its old name). Returns false for a layer
    // outside 0..31.
    static bool SetLayerName(int layer, std::string_view name);
};

}  // namespace engine
