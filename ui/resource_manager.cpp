/*
 * Builds a lower-cased name index from the scene's sprite list on waking and answers lookups from
 * it, through one shared Instance.
 */
#include "ui/resource_manager.h"

#include "platform/engine.h"
#include "ui/lower_case.h"

namespace BaseModule {

void ResourceManager::Awake() {
    // A duplicate leaves before touching Instance or building its index.
    if (Instance && Instance.get() != this) {
        engine().Destroy(gameObject());
        return;
    }
    _sprites.clear();
    for (const auto& sprite : spites) {
        if (!sprite) continue;  // an empty slot of the scene setting
        std::string key = ToLowerAscii(sprite->name);
        // emplace does not overwrite, so with "Coin" and "coin" the earlier entry stays.
        if (!_sprites.emplace(key, sprite).second)
            engine::LogError("ResourceManager: two sprites are named \"" + key +
                             "\" (letter case aside); the first one is kept");
    }
    Instance = this;
    engine().DontDestroyOnLoad(gameObject());
}

void ResourceManager::OnDestroy() {
    // A duplicate being destroyed must not clear the kept manager's entry.
    if (Instance.get() == this) Instance = nullptr;
}

std::shared_ptr<engine::Sprite> ResourceManager::GetSprite(const std::string& name) const {
    std::string key = ToLowerAscii(name);
    auto it = _sprites.find(key);
    if (it != _sprites.end()) return it->second;
    engine::LogWarning("Can`t find sprite with key: " + key);
    return nullptr;
}

}  // namespace BaseModule
