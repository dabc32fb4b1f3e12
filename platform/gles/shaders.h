// GLSL ES 3.00 sources of the renderer's programs.
//
// Mesh programs (Lit, Gem, Metal, Dirt, Unlit) share one vertex shader and a
// lighting prelude: up to four directional lights, a sky/ground ambient blend
// and a procedural studio environment (bright sky, soft boxes, warm floor)
// that gems and metals reflect. The Sprite program draws everything built on
// the CPU each frame: world sprites, particles, trails and the 2D overlay.
#pragma once

#include <string>

#include "platform/material.h"

namespace engine::gles {

inline constexpr int kMaxLights = 4;

std::string MeshVertexShader();
// Fragment shader of a mesh program for `lightCount` directional lights
// (0..kMaxLights); Sprite and Particle fall back to Unlit.
std::string MeshFragmentShader(ShaderKind kind, int lightCount);
std::string SpriteVertexShader();
std::string SpriteFragmentShader();

}  // namespace engine::gles
