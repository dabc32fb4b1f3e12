// Procedural stones for tests and benchmarks: closed, irregular, smooth
// convex-looking bodies in the layout the slicer sees in the game (three
// vertices per triangle, normals and texture coordinates, two submeshes).
//
// The surface is a cube whose faces carry an s x s grid (12 s^2 triangles),
// pushed out onto a randomly stretched, rotated and gently bumped sphere.
// Grid points are computed from their integer cube coordinates, so corners
// shared by neighbouring triangles (also across cube faces) have bit-equal
// positions and normals: welded by position, the mesh is closed. Triangles
// are wound so that Cross(b - a, c - a) points outward. The triangles of one
// cube face form submesh 1, as if earlier cuts had left faces there.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/mesh.h"

namespace cutting::testing {

struct StoneOptions {
    int gridSize = 10;          // s: cells per cube-face edge
    std::uint32_t seed = 1;
    float bumpAmplitude = 0.06f;  // relative radius change of the bumps; 0 = ellipsoid
    bool secondSubmesh = true;    // put one cube face in submesh 1
};

// Grid size giving about `triangles` triangles (12 s^2).
int GridSizeFor(int triangles);

std::shared_ptr<engine::Mesh> MakeStone(const StoneOptions& options);

}  // namespace cutting::testing
