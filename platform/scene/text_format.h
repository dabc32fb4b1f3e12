// The layout of written scene files: one asset per line, one block per
// object with a line per key, one line per component when it fits; any other
// value on one line when it fits in the width, else one item per line.
#pragma once

#include <string>

#include "platform/scene/json_slots.h"

namespace engine::scene_detail {

std::string FormatScene(const Json& assets, const Json& objects);

}  // namespace engine::scene_detail
