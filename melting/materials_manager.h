// MaterialsManager: the metals a ring can be cast in. Three tables, one
// entry per metal type and indexed by the type's value: the solid metal
// (bars and ring), the molten metal (molten bars, lava platform) and the
// particles of the pouring stream.
//
// Lifetimes: Instance is process-wide (the first manager created; empty again
// once it is destroyed); the tables belong to the screen.
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/material.h"

class MaterialsManager : public engine::ComponentOf<MaterialsManager> {
public:
    // The three enumerations share their members: one integer picks the
    // matching entry of each table.
    enum class MetallMaterial { GoldStandard = 0, GoldWhite = 1, GoldRose = 2, GoldMeteorite = 3 };
    enum class LavaMaterial { GoldStandard = 0, GoldWhite = 1, GoldRose = 2, GoldMeteorite = 3 };
    enum class LavaFallMaterial { GoldStandard = 0, GoldWhite = 1, GoldRose = 2, GoldMeteorite = 3 };
    static constexpr int MetalCount = 4;

    // ---- scene settings ----
    std::vector<engine::MaterialPtr> metallMaterials;
    std::vector<engine::MaterialPtr> lavaMaterials;
    std::vector<engine::MaterialPtr> lavaFallMaterials;

    template <class V>
    void Fields(V& v) {
        v("metallMaterials", metallMaterials);
        v("lavaMaterials", lavaMaterials);
        v("lavaFallMaterials", lavaFallMaterials);
    }

    static inline engine::ProcessLocal<engine::Ref<MaterialsManager>> Instance;

    // The table entry of a type; null, with a logged error, without a manager
    // or for a type the table has no entry of.
    static engine::MaterialPtr GetMetallMaterial(MetallMaterial type) { return GetMetallMaterial(static_cast<int>(type)); }
    static engine::MaterialPtr GetMetallMaterial(int type);
    static engine::MaterialPtr GetLavaMaterial(LavaMaterial type) { return GetLavaMaterial(static_cast<int>(type)); }
    static engine::MaterialPtr GetLavaMaterial(int type);
    static engine::MaterialPtr GetLavaFallMaterial(LavaFallMaterial type) {
        return GetLavaFallMaterial(static_cast<int>(type));
    }
    static engine::MaterialPtr GetLavaFallMaterial(int type);

    void Awake() override;
    void OnDestroy() override;
};

namespace engine {
template <>
struct EnumNames<MaterialsManager::MetallMaterial> {
    static constexpr std::string_view names[] = {"GoldStandard", "GoldWhite", "GoldRose", "GoldMeteorite"};
};
}  // namespace engine
