// ResourceManager: the game's sprites by name, set up in the scene once and
// kept across screen loads. Names are matched without regard to letter case.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/texture.h"

namespace BaseModule {

class ResourceManager : public engine::ComponentOf<ResourceManager> {
  public:
    // Scene setting: every sprite the game asks for by name.
    std::vector<std::shared_ptr<engine::Sprite>> spites;

    template <class V>
    void Fields(V& v) {
        v("spites", spites);
    }

    // The manager of this run; the first one created is kept and a later
    // duplicate (the scene that holds it loaded again) destroys itself.
    static inline engine::ProcessLocal<engine::Ref<ResourceManager>> Instance;

    void Awake() override;
    void OnDestroy() override;

    // The sprite named `name` in any letter case; nullptr and the warning
    // "Can`t find sprite with key: <lower-cased name>" when there is none.
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& name) const;

  private:
    std::unordered_map<std::string, std::shared_ptr<engine::Sprite>> _sprites;  // lower-cased name -> sprite
};

}  // namespace BaseModule
