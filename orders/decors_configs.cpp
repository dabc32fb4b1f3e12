/*
 * Serves a decoration catalogue through static lookups, with an entry's position in `decors` as
 * its id. Awake fills the map and publishes the first catalogue as Instance; with no Instance,
 * lookups give empty, null or default results.
 */
#include "orders/decors_configs.h"

#include <string>

namespace {

const std::map<int, DecorsConfigs::DecorData>& NoConfigs() {
    static const std::map<int, DecorsConfigs::DecorData> none;
    return none;
}

}  // namespace

void DecorsConfigs::Awake() {
    _decors.clear();
    // Reordering `decors` therefore changes the ids.
    for (std::size_t i = 0; i < decors.size(); ++i) _decors.emplace(static_cast<int>(i), decors[i]);
    if (spritesForChests.size() != decors.size())
        engine::LogWarning("DecorsConfigs: " + std::to_string(spritesForChests.size()) + " chest pictures for " +
                           std::to_string(decors.size()) + " decorations");
    if (!Instance) Instance = this;
}

void DecorsConfigs::OnDestroy() {
    // A second catalogue going away leaves the published one in place.
    if (Instance == this) Instance = nullptr;
}

const std::map<int, DecorsConfigs::DecorData>& DecorsConfigs::GetConfigs() {
    return Instance ? Instance->_decors : NoConfigs();
}

std::vector<int> DecorsConfigs::GetAllIds() {
    std::vector<int> ids;
    for (const auto& [id, record] : GetConfigs()) ids.push_back(id);
    return ids;
}

// The pointer leads into the catalogue's own map, so it must not be kept after Awake refills that
// map or the catalogue is destroyed.
const DecorsConfigs::DecorData* DecorsConfigs::Find(int id) {
    const auto& configs = GetConfigs();
    const auto it = configs.find(id);
    return it == configs.end() ? nullptr : &it->second;
}

const DecorsConfigs::DecorData& DecorsConfigs::GetConfig(int id) {
    if (const DecorData* record = Find(id)) return *record;
    // Shared by all failed lookups, so the returned reference stays valid.
    static const DecorData none;
    engine::LogError("DecorsConfigs: the catalogue has no decoration " + std::to_string(id));
    return none;
}

std::shared_ptr<engine::Sprite> DecorsConfigs::GetSprite(int id) {
    const DecorData* record = Find(id);
    return record ? record->sprite : nullptr;
}

std::shared_ptr<engine::Sprite> DecorsConfigs::GetSpriteForChests(int id) {
    // This list may be shorter than `decors`, hence its own range check.
    if (!Instance || id < 0 || id >= static_cast<int>(Instance->spritesForChests.size())) return nullptr;
    return Instance->spritesForChests[static_cast<std::size_t>(id)];
}

engine::Vector3 DecorsConfigs::GetPositionOnTable(int id) {
    const DecorData* record = Find(id);
    return record ? record->tablePosition : engine::Vector3{0, 0, 0};
}

engine::Vector3 DecorsConfigs::GetDropPopupScale(int id) {
    const DecorData* record = Find(id);
    // An unknown id gets scale 1, not 0, which would make the picture vanish.
    return record ? record->dropPopupScale : engine::Vector3{1, 1, 1};
}
