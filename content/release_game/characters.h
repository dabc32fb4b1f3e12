// The clients who walk in and order: flat, layered cartoon figures drawn in
// code (hair behind, body, head, hair in front, three faces), each with the
// animator the order and final screens drive ("Walk", "Idle", "Good", "Bad").
//
// A client template's root is the figure's feet point; children "Body",
// "Head" (with "Face", "FaceHappy", "FaceSad" and the hair) as the client
// animations expect.
#pragma once

#include <vector>

#include "platform/engine.h"

namespace content::release_game {

inline constexpr int kClientCount = 4;

// The client templates, one per look.
std::vector<engine::GameObject*> MakeClientTemplates(engine::Engine& e);

}  // namespace content::release_game
