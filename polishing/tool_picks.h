// The tools the four buttons of the tools picker offer, drawn from what the
// player owns. A plain function of the catalogue, the owned set and the
// current tool, so the picks can be checked without a screen.
//
//   0 (First)   the current tool, free
//   1 (Second)  a random other owned tool, free; when the player owns no
//               other tool, a random closed one (never the catalogue's last)
//               behind a rewarded ad
//   2 (Third)   a random closed tool other than the last, behind an ad; when
//               at most one tool is closed, a random owned one left, free
//   3 (Fourth)  the catalogue's last tool, behind an ad, owned or not
//
// Buttons 1 and 2 never offer the same tool. With fewer than four tools in
// the catalogue some button may find nothing to offer (toolId -1).
#pragma once

#include <array>
#include <vector>

#include "platform/random.h"

namespace polishing {

struct ToolOffer {
    int toolId = -1;        // -1: the button offers nothing
    bool behindAd = false;  // taken only after a rewarded video (or lent again in this level)
};

inline constexpr int ToolOfferCount = 4;
using ToolOffers = std::array<ToolOffer, ToolOfferCount>;

// `allIds` in catalogue order, `ownedIds` the owned ones, `currentId` the
// player's current tool. A current tool outside the catalogue is replaced by
// the first tool (the polishing machine falls back to it as well). Draws
// from `random` only where the choice is free.
ToolOffers PickTools(const std::vector<int>& allIds, const std::vector<int>& ownedIds, int currentId,
                     engine::Random& random);

}  // namespace polishing
