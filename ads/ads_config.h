// The ads configuration, read from the text resource "Ads/config": the
// game's ids on the rotation server and the ad network, and the placements
// (the places in the game where an ad may appear) by name and numeric id.
//
// Ids come per platform. The accessors pick one by the debug switch: the iOS
// id when `isDebug` is set and `useAndroidIds` is not, the Android id in
// every other case. GetId() of each record is the running platform's id
// (Android here), whatever the switch says.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace AdsModule {

struct AdsConfig {
    struct IntPlatformId {
        int androidId = 0;
        int iosId = 0;
        int GetId() const { return androidId; }
    };
    struct StringPlatformId {
        std::string androidId;
        std::string iosId;
        const std::string& GetId() const { return androidId; }
    };
    struct AdPlacement {
        std::string name;  // the name callers use (exact, case-sensitive)
        int androidId = 0;
        int iosId = 0;
        int GetId() const { return androidId; }
    };

    IntPlatformId tessorAppId;
    StringPlatformId tessorToken;
    StringPlatformId mopubAdUnitId;
    std::string mopubItunesAppId;
    std::vector<AdPlacement> placements;
    bool isDebug = false;
    bool useAndroidIds = true;

    // Ids by the debug switch (above).
    int TessorAppId() const;
    const std::string& TessorToken() const;
    const std::string& MopubAdUnitId() const;
    // The id of the placement of that name by the debug switch; nullopt when
    // there is none (the caller logs).
    std::optional<int> FindPlacementId(std::string_view placementName) const;

    // Parses the resource's JSON text; missing keys keep the defaults. A text
    // that is not a JSON object, or a key of the wrong JSON type, is an error.
    static engine::Result<AdsConfig> Parse(std::string_view json);

  private:
    bool UsesIosIds() const { return isDebug && !useAndroidIds; }
};

}  // namespace AdsModule
