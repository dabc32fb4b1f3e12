// Pictures of keys and chests, drawn in code: the key (lit gold or dimmed,
// big for the chest popup and small for the HUD counter), the closed chest
// and the puff of a chest opening.
#pragma once

#include <memory>
#include <string_view>

#include "platform/texture.h"

namespace content::release_game {

// By name: "key", "key_off", "chest", "poof"; nullptr for any other name.
std::shared_ptr<engine::Sprite> MakeRewardIcon(std::string_view name);

}  // namespace content::release_game
