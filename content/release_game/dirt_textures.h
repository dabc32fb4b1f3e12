// The dirt pictures of the stones: the polishing machine's dirt mask (its
// alpha is the share of dirt; fully transparent black pixels are clean from
// the start and never count as polished), and the frost of the rough shell.
#pragma once

#include <memory>

#include "platform/texture.h"

namespace content::release_game {

inline constexpr int kDirtMaskSize = 128;

// Mottled dirt with a few clean specks (exactly (0, 0, 0, 0)).
std::shared_ptr<engine::Texture2D> MakeDirtMask(unsigned seed = 11);
// Frost for the rough shell: dirt everywhere, thicker in patches; it tiles
// seamlessly, kFrostSize texels a side.
inline constexpr int kFrostSize = 128;
std::shared_ptr<engine::Texture2D> MakeFrostTexture(unsigned seed = 5);

// Smooth value noise in 0..1 at (x, y), repeating every `period` units.
float TiledNoise(float x, float y, int period, unsigned seed);

}  // namespace content::release_game
