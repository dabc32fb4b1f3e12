// The autoplay bot's pointer replayed as the browser's own touch events
// (?autoplay=N&touch=1): instead of the engine's input, each change of the
// bot's pointer is queued in the page (Module.jewelryBotTouches, CSS pixels
// of the canvas from its top left) for a test script to dispatch as real
// touches on the canvas, which reach the game through SDL's finger events as
// a player's do. The bot looks at the game again only once the page holds no
// touch waiting or being dispatched (Module.jewelryBotTouchesBusy) and one
// frame has taken the last one, so each of its looks sees the effect of its
// last touch, as in the headless runner.
#pragma once

#include "app/autoplay.h"
#include "platform/engine.h"

namespace app::web {

// A frame driver that plays `orders` orders through replayed touches; an
// empty driver when `orders` is 0 or less.
FrameDriver TouchReplayAutoplay(engine::Engine& engine, int orders);

}  // namespace app::web
