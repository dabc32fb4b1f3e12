// DecorsConfigs: the decorations catalogue, a scene component. A
// decoration's id is its index in `decors`; the picture stands on the order
// screen's table once the player owns it, and the new-decoration popup and
// the chests show it too. All lookups are static and read Instance, the
// first catalogue created; without one the catalogue is empty.
//
// Lifetimes:
//   screen    the records (scene settings) and the id map built at Awake
//   process   Instance (cleared when that catalogue is destroyed)
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/texture.h"

class DecorsConfigs : public engine::ComponentOf<DecorsConfigs> {
public:
    struct DecorData {
        std::shared_ptr<engine::Sprite> sprite;  // on the table and in the new-decoration popup
        engine::Vector3 tablePosition;           // local position under the order screen's table
        engine::Vector3 dropPopupScale{1, 1, 1}; // scale of the picture in the new-decoration popup

        template <class V>
        void Fields(V& v) {
            v("sprite", sprite);
            v("tablePosition", tablePosition);
            v("dropPopupScale", dropPopupScale);
        }
    };

    // ---- scene settings ----
    std::vector<DecorData> decors;                                   // by id
    std::vector<std::shared_ptr<engine::Sprite>> spritesForChests;  // chest prize pictures, by id

    template <class V>
    void Fields(V& v) {
        v("decors", decors);
        v("spritesForChests", spritesForChests);
    }

    static inline engine::ProcessLocal<engine::Ref<DecorsConfigs>> Instance;

    // ---- lookups ----
    static const std::map<int, DecorData>& GetConfigs();
    static std::vector<int> GetAllIds();  // in catalogue order
    // The record of `id`; an empty record, with a logged error, for an id
    // the catalogue does not have.
    static const DecorData& GetConfig(int id);
    static std::shared_ptr<engine::Sprite> GetSprite(int id);           // nullptr for an unknown id
    static std::shared_ptr<engine::Sprite> GetSpriteForChests(int id);  // nullptr past the list
    static engine::Vector3 GetPositionOnTable(int id);                  // (0, 0, 0) for an unknown id
    static engine::Vector3 GetDropPopupScale(int id);                   // (1, 1, 1) for an unknown id

    void Awake() override;
    void OnDestroy() override;

private:
    static const DecorData* Find(int id);

    std::map<int, DecorData> _decors;  // id -> record, ids 0, 1, 2, ... in array order
};
