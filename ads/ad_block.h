// AdBlock: one ad unit of one ad network that may serve one placement, as the
// rotation server assigned it. A plain immutable value; the unit id is the
// block's key throughout the game.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace AdsModule {

class AdBlock {
  public:
    AdBlock(std::string adUnitId, std::string type, int providerId, int placementId, int order)
        : AdUnitId(std::move(adUnitId)),
          Type(std::move(type)),
          ProviderId(providerId),
          PlacementId(placementId),
          Order(order) {}

    const std::string AdUnitId;  // the ad network's unit id
    const std::string Type;      // "rewarded", "interstitial" or "banner"
    const int ProviderId;        // the ad network as the rotation server numbers them
    const int PlacementId;
    const int Order;  // position in the server's list for its placement, from 0; lower is tried first

    bool operator==(const AdBlock&) const = default;
};

// The blocks keyed by unit id. A unit id that comes again keeps its first
// block; the later ones are handed back in `duplicates` (in the order met) so
// the caller can report them, and the other blocks stay usable.
struct AdBlockTable {
    std::map<std::string, AdBlock> blocks;
    std::vector<AdBlock> duplicates;
};

AdBlockTable MakeAdBlockTable(const std::vector<AdBlock>& received);

}  // namespace AdsModule
