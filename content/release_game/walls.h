// The backdrops of the game screen's room, painted in code: the workshop wall
// behind the counter and the polishing corner.
#pragma once

#include <memory>
#include <string_view>

#include "platform/texture.h"

namespace content::release_game {

// "workshop" (warm plaster, a window, shelves, a wainscot) or "polish" (cool
// lilac with a spotlight and a pegboard); nullptr for any other name.
std::shared_ptr<engine::Sprite> MakeWallSprite(std::string_view wall);

}  // namespace content::release_game
