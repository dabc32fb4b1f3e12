/*
 * Finds the material of a metal number in one of three tables. Each getter passes its table, as a
 * member pointer, and the table's name to Entry, which reads it from the registered Instance, so a
 * lookup needs a manager whose Awake has run.
 */
#include "melting/materials_manager.h"

#include <string>

namespace {

engine::MaterialPtr Entry(const std::vector<engine::MaterialPtr> MaterialsManager::*table, int type,
                          const char* tableName) {
    const MaterialsManager* manager = MaterialsManager::Instance.get();
    if (!manager) {
        engine::LogError("MaterialsManager: no manager on the screen to look up " + std::string(tableName));
        return nullptr;
    }
    const auto& list = manager->*table;
    // The sign is tested first: cast to size_t below, -1 would become a huge index.
    if (type < 0 || type >= static_cast<int>(list.size())) {
        engine::LogError("MaterialsManager: " + std::string(tableName) + " has no entry " + std::to_string(type));
        return nullptr;
    }
    return list[static_cast<std::size_t>(type)];
}

}  // namespace

void MaterialsManager::Awake() {
    if (!Instance) Instance = this;
}

void MaterialsManager::OnDestroy() {
    // A second manager that never registered must leave the slot alone.
    if (Instance.get() == this) Instance = nullptr;
}

engine::MaterialPtr MaterialsManager::GetMetallMaterial(int type) {
    return Entry(&MaterialsManager::metallMaterials, type, "metallMaterials");
}

engine::MaterialPtr MaterialsManager::GetLavaMaterial(int type) {
    return Entry(&MaterialsManager::lavaMaterials, type, "lavaMaterials");
}

engine::MaterialPtr MaterialsManager::GetLavaFallMaterial(int type) {
    return Entry(&MaterialsManager::lavaFallMaterials, type, "lavaFallMaterials");
}
