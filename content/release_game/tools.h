// The polishing tools catalogue (PolishMachineLogic): four tools with their
// 3D models, placements, icons, silhouettes and prices, and the polishing
// machine that moves the current tool over the stone (PolishMachine).
//
// Tool models are built with their working end at the model's origin; the
// machine puts that origin under the pointer (no pointer offset), so the
// tool rubs where the player presses. A horizontal tool faces the camera
// with its pad; a vertical one stands on its pad.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/texture.h"
#include "polishing/polish_machine.h"
#include "polishing/polish_machine_logic.h"

namespace content::release_game {

struct ToolLook {
    const char* key;
    const char* name;
    bool horizontal;
};

// The tools, by id (the last one is lent only by the tools picker).
const std::vector<ToolLook>& Tools();

// Builds the catalogue component on `holder`.
PolishMachineLogic& BuildToolsCatalogue(engine::Engine& e, engine::GameObject& holder);

// The machine, as a child of `parent` (which must sit at the world origin
// without rotation: the machine's local position is the pointer's world
// point). Its particle effects are made with it.
PolishMachine& BuildPolishMachine(engine::Engine& e, engine::Transform& parent, PolishMachineLogic& tools,
                                  std::shared_ptr<engine::Texture2D> mask);

}  // namespace content::release_game
