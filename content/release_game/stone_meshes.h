// Meshes of the stones: the faceted target shape of each contour (the gem the
// player cuts out, facing the camera), the rough shell around it, and the
// numbers the catalogue fits to them.
//
// Every mesh is flat shaded (each triangle has vertices of its own), has
// normals and texture coordinates, winds clockwise seen from outside and has
// an empty second submesh, which the slicer fills with cut faces.
//
// Texture coordinates of a gem: the front half of the gem (the faces toward
// the camera, -z, as it is shown) is projected onto the left half of the
// texture, the back half onto the right half. The polishing dirt mask uses
// them, so rubbing the stone from the front while it spins reaches all of it.
#pragma once

#include <memory>
#include <vector>

#include "content/release_game/contour_shapes.h"
#include "platform/math.h"
#include "platform/mesh.h"

namespace content::release_game {

// The rough shell's box (world units); every contour fits inside it with room
// to cut.
inline constexpr engine::Vector3 kShellSize{2.6f, 2.5f, 1.56f};
// Repeats of the shell's tiling frost texture per world unit.
inline constexpr float kShellTextureTiles = 0.9f;

// The target shape of `shape`. `shown` is the rotation the shape is shown
// with (the reference object's local rotation); texture coordinates are laid
// out for the shape as shown.
std::shared_ptr<engine::Mesh> MakeGemMesh(const ContourShape& shape, engine::Quaternion shown = {});

// A rough, bumpy stone of exactly kShellSize, different for each seed.
std::shared_ptr<engine::Mesh> MakeShellMesh(unsigned seed);

// A box with texture coordinates per face (tables, counters, tool parts).
std::shared_ptr<engine::Mesh> MakeBoxMesh(engine::Vector3 size, engine::Vector2 uvScale = {1, 1});
// A closed cylinder along y, centred on the origin.
std::shared_ptr<engine::Mesh> MakeCylinderMesh(float radius, float height, int segments = 24);
// A round tube along a polyline (closed: the last point joins the first).
std::shared_ptr<engine::Mesh> MakeTubeMesh(const std::vector<engine::Vector3>& path, float radius, bool closed,
                                           int sides = 10);

// The cut step's size measure: the squared diagonal of the mesh's own box.
float SizeMeasure(const engine::Mesh& mesh);
float SizeMeasure(engine::Vector3 boxSize);

// Texture pixels (of a width x height mask) covered by the faces of `mesh`
// that a spinning stone shows to the camera: faces whose normal, turned by
// `shown`, is not close to straight up or down. Row by row, true = covered.
std::vector<bool> VisibleCoverage(const engine::Mesh& mesh, engine::Quaternion shown, int width, int height);

}  // namespace content::release_game
