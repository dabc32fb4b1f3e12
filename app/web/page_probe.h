// Where the game's main objects are on the canvas, for the browser tests'
// pictures: Module.jewelryObjectBoxes() in the page gives
//   {"stone": [x, y, width, height], "money": [...], ...}
// in CSS pixels of the canvas from its top left, for each of these that is
// shown: the stone (its mesh's box as the main camera projects it), the
// coins counter, the client's order bubble (its sprite, projected) and the
// tools picker. A picture taken in the same frame can then be checked to
// show them where they are.
#pragma once

#include <string>

#include "platform/engine.h"

namespace app::web {

// The boxes of `engine`'s objects as JSON (an empty object off the game screen).
std::string ObjectBoxesJson(engine::Engine& engine);

// Makes ObjectBoxesJson(engine) callable from the page for the page's life.
void ExposeObjectBoxes(engine::Engine& engine);

}  // namespace app::web
