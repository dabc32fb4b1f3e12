// Flat icons of the game screen's interface, drawn in code. White-on-clear
// icons are tinted by the image colour; coloured ones are drawn as they are.
#pragma once

#include <memory>
#include <string_view>

#include "platform/texture.h"

namespace content::release_game {

using SpritePtr = std::shared_ptr<engine::Sprite>;

struct Icons {
    SpritePtr rounded;      // white rounded rectangle, sliced (buttons, panels)
    SpritePtr pill;         // white pill, sliced (bars)
    SpritePtr disc;         // white disc
    SpritePtr ring;         // white circle outline (selection frames)
    SpritePtr frame;        // white rounded frame, sliced (slot borders)
    SpritePtr restart;      // white circular arrow
    SpritePtr vibroOn, vibroOff;  // white phone with / without waves
    SpritePtr coin;         // gold coin
    SpritePtr hand;         // pointing hand (coloured)
    SpritePtr check;        // white check mark
    SpritePtr video;        // "AD" video badge (coloured)
    SpritePtr arrowDown;    // white arrow
    SpritePtr star;         // praise badge burst (coloured)
    SpritePtr bubble;       // speech bubble with a tail (world sprite, coloured)
    SpritePtr card;         // small white card (world sprite)
    SpritePtr stepIcons[5]; // order, cut, polish, melt, insert (white)
};

// Draws every icon (once per screen build).
Icons MakeIcons();

// One icon by its name in the scene files: "rounded", "pill", "disc", "ring",
// "frame", "restart", "vibro_on", "vibro_off", "coin", "hand", "check",
// "video", "arrow_down", "star", "rate_star_empty", "rate_star_full",
// "bubble", "card", "shop", "lock", "step0" .. "step4";
// nullptr for any other name.
SpritePtr MakeIcon(std::string_view name);

}  // namespace content::release_game
