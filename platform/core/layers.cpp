// Process-wide table of layer names.
#include "platform/layers.h"

#include <array>

#include "platform/log.h"

namespace engine {
namespace {

// Slots 3, 6 and 7 start unnamed, and Register leaves them so because it searches from
// kFirstUserLayer up.
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

constexpr int kFirstUserLayer = 8;

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold an empty string, so without this check an empty name would match one of
    // them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < 32; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? Names()[layer] : std::string();
}

// Names that no layer has are skipped: {"Water", "UI"} gives 1 << 4 | 1 << 5 = 48, and no known
// name gives 0.
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

// A known name returns its present layer, built-in ones included; a new name takes the lowest free
// slot from 8 to 31.
int LayerMask::Register(std::string_view name) {
    if (name.empty()) {
        LogError("LayerMask: a layer needs a name");
        return -1;
    }
    if (int existing = NameToLayer(name); existing >= 0) return existing;
    auto& names = Names();
    for (int i = kFirstUserLayer; i < 32; ++i)
        if (names[i].empty()) {
            names[i] = std::string(name);
            return i;
        }
    LogError("LayerMask: no free layer for \"" + std::string(name) + "\"");
    return -1;
}

// Overwrites built-in slots too and does not look for duplicates; NameToLayer then finds the
// lowest match. An empty name clears the slot.
bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= 32) return false;
    Names()[layer] = std::string(name);
    return true;
}

}  // namespace engine
