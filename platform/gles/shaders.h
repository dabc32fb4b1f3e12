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
// Optional parts of a mesh program, compiled in or left out (a software
// rasteriser pays for both sides of a branch, even a uniform one).
enum ShaderFeature : unsigned {
    kFlatNormals = 1u << 0,  // the mesh has no normals: use the facets'
    kSpecular = 1u << 1,     // Lit: highlights (glossiness above 0)
    kPattern = 1u << 2,      // Metal: the etched meteorite pattern
};

// Fragment shader of a mesh program for `lightCount` directional lights
// (0..kMaxLights) with `features`; Sprite and Particle fall back to Unlit.
std::string MeshFragmentShader(ShaderKind kind, int lightCount, unsigned features);
std::string SpriteVertexShader();
// Modes: 0 textured, 1 glyph coverage, 2 soft dot, 3 soft-edged ribbon.
std::string SpriteFragmentShader(int mode);

}  // namespace engine::gles
