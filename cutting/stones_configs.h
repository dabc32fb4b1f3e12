// StonesConfigs: the read-only catalogue of contours (stone shapes), filled
// by the scene builder and looked up by contour id everywhere in the game.
// A contour's id is its index in `stonesConfig`. The last id is the elite
// contour, offered only by the contour picker's rewarded slot.
//
// Lifetimes: the component and its caches belong to the game screen;
// `Instance` is the first catalogue created and empties when it is destroyed.
//
// Lookups answer from Instance. An id outside the catalogue, or a lookup
// before any catalogue is enabled, is a logged error and answers with an
// empty value (a default record, no sprite, no mesh, 0).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/mesh.h"
#include "platform/texture.h"

namespace cutting {

using SpritePtr = std::shared_ptr<engine::Sprite>;

class StonesConfigs : public engine::ComponentOf<StonesConfigs> {
public:
    // One contour. A value record: every lookup hands out a copy.
    struct StoneConfig {
        // The rough stone: its root carries the stone mesh (filter, renderer,
        // mesh collider); child 0 is the target shape (with the inner
        // reference as its child 0), child 1 the cut collider on the layer
        // "StoneCutCollider".
        engine::Ref<engine::GameObject> stonePrefab;
        engine::Ref<engine::GameObject> ringPrefab;   // the ring for this contour
        std::string outerFigureName;                   // shape name shown while cutting: a localization key, or a name shown as it is
        SpritePtr contour;                             // outline behind the stone while cutting
        SpritePtr contourSmall;                        // contour picker icon
        SpritePtr contourShop;                         // shop icon and chest prize
        float contourY = 0;                            // local height of the outline sprite
        float finalRotation = 0;                       // degrees, the stone set in the ring
        // Cut thresholds in the cut step's size measure (squared diagonal of
        // the stone mesh's bounding box), despite the names.
        float referenceVolumePercent = 0;              // measure that counts as fully cut
        float nextButtonVolumePercent = 0;             // at or below: the polish button shows
        float referenceCleanPercent = 100;             // cleaned percent (0..100) that fills the polish bar
        std::shared_ptr<engine::Mesh> basicMesh;       // mesh of the target shape
        float zPosition = 0;                           // local depth of the target shape

        template <class V>
        void Fields(V& v) {
            v("stonePrefab", stonePrefab);
            v("ringPrefab", ringPrefab);
            v("outerFigureName", outerFigureName);
            v("contour", contour);
            v("contourSmall", contourSmall);
            v("contourShop", contourShop);
            v("contourY", contourY);
            v("finalRotation", finalRotation);
            v("referenceVolumePercent", referenceVolumePercent);
            v("nextButtonVolumePercent", nextButtonVolumePercent);
            v("referenceCleanPercent", referenceCleanPercent);
            v("basicMesh", basicMesh);
            v("zPosition", zPosition);
        }
    };

    // Scene-filled.
    std::vector<StoneConfig> stonesConfig;
    std::vector<SpritePtr> orderPreviews;  // by contour id

    template <class V>
    void Fields(V& v) {
        v("stonesConfig", stonesConfig);
        v("orderPreviews", orderPreviews);
    }

    static inline engine::ProcessLocal<engine::Ref<StonesConfigs>> Instance;

    // The ids answered before a catalogue is enabled: the game's ten contours.
    static constexpr int FallbackIdCount = 10;

    static std::vector<StoneConfig> GetConfigs();
    static StoneConfig GetConfig(int id);
    // The cached lists themselves, in id order (empty before a catalogue is enabled).
    static const std::vector<SpritePtr>& GetSmallCountours();
    static const std::vector<SpritePtr>& GetNormalCountours();
    static SpritePtr GetSmallContour(int id);
    static SpritePtr GetNormalContour(int id);
    // 0 to N-1; 0 to 9 before a catalogue is enabled.
    static std::vector<int> GetAllIds();
    static int GetLastId();
    static engine::GameObject* GetStonePrefab(int id);
    static float GetReferenceCutVolume(int id);
    static float GetCutNextButtonVolume(int id);
    static float GetPolishCleanPercent(int id);
    static std::shared_ptr<engine::Mesh> GetBasicMesh(int id);
    static SpritePtr GetOrderPreviewSprite(int id);

    void Awake() override;
    void OnEnable() override;

private:
    // Caches rebuilt at every enabling, in array order.
    std::vector<StoneConfig> _stonesConfig;
    std::vector<SpritePtr> _smallContours, _normalContours;
    std::vector<int> _idList;
    bool _cachesBuilt = false;

    // The record `id` of Instance's cache, or null (logged) when there is none.
    static const StoneConfig* Find(int id, const char* lookup);
};

}  // namespace cutting
