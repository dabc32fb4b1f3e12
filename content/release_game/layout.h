// Where things are on the game screen: the camera of the cut step and the
// places of the stone, the ring, the client and the table, in world units.
//
// The cut step's camera is orthographic and pitched down by kCameraPitch.
// Its distance to the stone plane (z = 0) is chosen so that the cut-line
// input's fixed lowering of pointer points (1.55 units) lands them exactly on
// that plane: distance x tan(pitch) = 1.55. With its near plane on the
// camera, cut lines are checked and cut where they are drawn.
#pragma once

#include <cmath>

#include "platform/math.h"

namespace content::release_game {

inline constexpr float kCameraPitch = 9.4f;           // degrees, about x
inline constexpr float kCameraSize = 3.8f;            // orthographic half height
inline constexpr float kLineLowering = 1.55f;         // the cut-line input's lowering
inline const float kCameraDistance = kLineLowering / std::tan(kCameraPitch * 3.14159265f / 180.0f);
inline const engine::Vector3 kCameraSharpPosition{0, 3.85f, -kCameraDistance};
inline const engine::Vector3 kCameraPolishPosition{0, 4.05f, -kCameraDistance};

inline constexpr float kStoneSpawnY = 0.0f;     // stone spawn in its container (the stone sits kStoneHeight above)
inline constexpr float kRingSpawnY = 0.6f;      // ring spawn in the container
inline constexpr float kInsertHoverY = 2.9f;    // the insert step puts the stone spawn here
inline constexpr float kOutlineZ = -1.0f;       // outline picture in front of the stone

// The world height seen at screen offset `v` (world units above the middle
// of the view) at depth `z`, for a camera at `camera` pitched kCameraPitch.
inline float WorldYAt(float v, float z, engine::Vector3 camera) {
    const float a = kCameraPitch * 3.14159265f / 180.0f;
    return camera.y + (v - (z - camera.z) * std::sin(a)) / std::cos(a);
}

}  // namespace content::release_game
