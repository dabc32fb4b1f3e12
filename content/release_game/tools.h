// The polishing tools' pictures: each tool's shop icon in colour and the same
// shape as a flat silhouette. The tools themselves (models, placements,
// prices) are the PolishMachineLogic catalogue of the screen's scene file.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/texture.h"

namespace content::release_game {

struct ToolLook {
    const char* key;
    const char* name;
    bool horizontal;
};

// The tools, by id (the last one is lent only by the tools picker).
const std::vector<ToolLook>& Tools();

// A tool's shop icon, or with `silhouette` its flat silhouette; nullptr for
// an unknown key.
std::shared_ptr<engine::Sprite> MakeToolIcon(std::string_view key, bool silhouette);

}  // namespace content::release_game
