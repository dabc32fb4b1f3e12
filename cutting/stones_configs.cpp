/*
 * Answers lookups by contour id from caches built out of the scene-filled arrays. Awake claims
 * Instance and gives the player record a way to count ids; OnEnable copies the records and derives
 * the sprite and id lists. Getters for a single record go through Find, which checks readiness and
 * range, and they turn its null into an empty value. The order preview lookup does its own checks,
 * because it reads the scene array directly.
 */
#include "cutting/stones_configs.h"

#include <numeric>

#include "platform/log.h"
#include "platform/process_state.h"
#include "player/user_data.h"

namespace cutting {
namespace {

// A function-level static, so the getters that return a reference have an empty list to refer to
// that outlives the call.
const std::vector<SpritePtr>& NoSprites() {
    static const std::vector<SpritePtr> none;
    return none;
}

}  // namespace

void StonesConfigs::Awake() {
    // A later catalogue leaves Instance and the id counter alone. Its own OnEnable still fills its
    // caches, but the static lookups don't read them.
    if (Instance) return;
    Instance = engine::Ref<StonesConfigs>(this);
    // The player record cycles its stone index over the catalogue's ids.
    UserData::CatalogueIdCount = [] { return static_cast<int>(GetAllIds().size()); };
}

void StonesConfigs::OnEnable() {
    // Lookups read this copy, so a change to stonesConfig shows up only after the next enabling.
    _stonesConfig = stonesConfig;
    // Emptied first because the loop appends; enabling twice would otherwise double the lists and
    // break the match between index and id.
    _smallContours.clear();
    _normalContours.clear();
    for (const StoneConfig& config : stonesConfig) {
        _smallContours.push_back(config.contourSmall);
        _normalContours.push_back(config.contour);
    }
    _idList.resize(stonesConfig.size());
    // Numbers the ids by position: three records give 0, 1, 2.
    std::iota(_idList.begin(), _idList.end(), 0);
    _cachesBuilt = true;
}

const StonesConfigs::StoneConfig* StonesConfigs::Find(int id, const char* lookup) {
    StonesConfigs* catalogue = Instance.get();
    if (!catalogue || !catalogue->_cachesBuilt) {
        engine::LogError(std::string("StonesConfigs.") + lookup + ": no stone catalogue is enabled");
        return nullptr;
    }
    // The size is cast to int so that a negative id is compared as signed. With three records,
    // 0..2 pass and 3 is logged.
    if (id < 0 || id >= static_cast<int>(catalogue->_stonesConfig.size())) {
        engine::LogError(std::string("StonesConfigs.") + lookup + ": contour id " + std::to_string(id) +
                         " is outside 0.." + std::to_string(static_cast<int>(catalogue->_stonesConfig.size()) - 1));
        return nullptr;
    }
    // Points into the cache, which the next OnEnable reassigns; use it at once and don't store it.
    return &catalogue->_stonesConfig[static_cast<std::size_t>(id)];
}

std::vector<StonesConfigs::StoneConfig> StonesConfigs::GetConfigs() {
    StonesConfigs* catalogue = Instance.get();
    if (!catalogue || !catalogue->_cachesBuilt) return {};
    return catalogue->_stonesConfig;
}

StonesConfigs::StoneConfig StonesConfigs::GetConfig(int id) {
    const StoneConfig* config = Find(id, "GetConfig");
    return config ? *config : StoneConfig{};
}

const std::vector<SpritePtr>& StonesConfigs::GetSmallCountours() {
    StonesConfigs* catalogue = Instance.get();
    // Hands out the live cache by reference, so a caller that keeps it sees later rebuilds.
    return catalogue && catalogue->_cachesBuilt ? catalogue->_smallContours : NoSprites();
}

const std::vector<SpritePtr>& StonesConfigs::GetNormalCountours() {
    StonesConfigs* catalogue = Instance.get();
    return catalogue && catalogue->_cachesBuilt ? catalogue->_normalContours : NoSprites();
}

SpritePtr StonesConfigs::GetSmallContour(int id) {
    const StoneConfig* config = Find(id, "GetSmallContour");
    return config ? config->contourSmall : nullptr;
}

SpritePtr StonesConfigs::GetNormalContour(int id) {
    const StoneConfig* config = Find(id, "GetNormalContour");
    return config ? config->contour : nullptr;
}

std::vector<int> StonesConfigs::GetAllIds() {
    StonesConfigs* catalogue = Instance.get();
    if (catalogue && catalogue->_cachesBuilt) return catalogue->_idList;
    std::vector<int> ids(FallbackIdCount);
    std::iota(ids.begin(), ids.end(), 0);
    return ids;
}

// Ten ids give 9; an enabled but empty catalogue gives -1.
int StonesConfigs::GetLastId() { return static_cast<int>(GetAllIds().size()) - 1; }

engine::GameObject* StonesConfigs::GetStonePrefab(int id) {
    const StoneConfig* config = Find(id, "GetStonePrefab");
    return config ? config->stonePrefab.get() : nullptr;
}

float StonesConfigs::GetReferenceCutVolume(int id) {
    const StoneConfig* config = Find(id, "GetReferenceCutVolume");
    return config ? config->referenceVolumePercent : 0.0f;
}

float StonesConfigs::GetCutNextButtonVolume(int id) {
    const StoneConfig* config = Find(id, "GetCutNextButtonVolume");
    return config ? config->nextButtonVolumePercent : 0.0f;
}

float StonesConfigs::GetPolishCleanPercent(int id) {
    const StoneConfig* config = Find(id, "GetPolishCleanPercent");
    return config ? config->referenceCleanPercent : 0.0f;
}

std::shared_ptr<engine::Mesh> StonesConfigs::GetBasicMesh(int id) {
    const StoneConfig* config = Find(id, "GetBasicMesh");
    return config ? config->basicMesh : nullptr;
}

SpritePtr StonesConfigs::GetOrderPreviewSprite(int id) {
    StonesConfigs* catalogue = Instance.get();
    if (!catalogue) {
        engine::LogError("StonesConfigs.GetOrderPreviewSprite: no stone catalogue is enabled");
        return nullptr;
    }
    // Checked against the preview list's own length, which can differ from the number of records.
    if (id < 0 || id >= static_cast<int>(catalogue->orderPreviews.size())) {
        engine::LogError("StonesConfigs.GetOrderPreviewSprite: no order preview for contour id " + std::to_string(id));
        return nullptr;
    }
    return catalogue->orderPreviews[static_cast<std::size_t>(id)];
}

}  // namespace cutting
