// The clients who walk in and order: flat, layered cartoon figures drawn in
// code (hair behind, body, head, hair in front, three faces). The client
// templates that put these pictures together, with the animator the order
// and final screens drive ("Walk", "Idle", "Good", "Bad"), are in the
// screen's scene file: a root at the figure's feet point with children
// "Body", "Head" (with "Face", "FaceHappy", "FaceSad" and the hair).
#pragma once

#include <memory>
#include <string_view>

#include "platform/texture.h"

namespace content::release_game {

inline constexpr int kClientCount = 4;

// One picture of a client: `look` "lady", "gentleman", "granny" or
// "student"; `part` "hair_back", "hair_front", "body", "head", "face",
// "face_happy" or "face_sad"; nullptr for anything else.
std::shared_ptr<engine::Sprite> MakeClientSprite(std::string_view look, std::string_view part);

}  // namespace content::release_game
