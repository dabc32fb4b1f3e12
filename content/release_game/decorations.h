// The decorations' pictures: small ornaments the player collects for the
// workshop table of the order screen. Each is drawn once standing on its
// base (the table picture, pivot at the bottom) and once on a soft glow
// (the chest prize picture, pivot in the middle). The catalogue itself
// (order, table positions, popup scales) is the DecorsConfigs component of
// the screen's scene file.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/texture.h"

namespace content::release_game {

// The decorations' keys, in catalogue order: vase, jewel_box, desk_lamp,
// cactus, cat, mirror, crystal_ball, candle.
const std::vector<const char*>& DecorationKeys();

enum class DecorationPicture { Table, Chest };

// The picture of decoration `key`, or nullptr for an unknown key.
std::shared_ptr<engine::Sprite> MakeDecorationSprite(std::string_view key, DecorationPicture picture);

}  // namespace content::release_game
