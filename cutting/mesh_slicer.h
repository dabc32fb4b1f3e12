// Cuts a triangle mesh in two along a plane and closes both pieces with flat
// caps. Works on mesh data only (no scene objects), in the mesh's local space.
//
// Sides: the side the plane's normal points to is "left"; the other side,
// including points exactly on the plane, is "right". Each triangle of the
// input lies wholly left, wholly right, or is split into two triangles per
// side (on the side with one corner, one of them is degenerate). The caps are
// fans around the centre of each traced cut outline (see cap_outline.h); the
// right piece's caps face along the normal, the left piece's against it. Caps
// go to submesh 1 of both pieces, as do triangles of input submesh 1.
//
// Output layout of each piece (every corner is its own vertex):
//   whole triangles of submesh 0, whole triangles of submesh 1,
//   split triangles of submesh 0, split triangles of submesh 1, caps.
//
// A slicer keeps all its working and output buffers between cuts, so after
// the first cuts of a given size a cut allocates nothing. The pieces it hands
// out stay valid until the next Slice(). One slicer serves one cut at a time.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "cutting/cap_outline.h"
#include "cutting/mesh_piece.h"
#include "cutting/pod_buffer.h"
#include "platform/math.h"
#include "platform/mesh.h"

namespace cutting {

// Read-only view of the mesh to cut: vertex attributes (normals and texture
// coordinates one per vertex) and the index lists of submeshes 0 and 1.
struct MeshView {
    std::span<const engine::Vector3> vertices;
    std::span<const engine::Vector3> normals;
    std::span<const engine::Vector2> uvs;
    std::span<const int> submesh0;
    std::span<const int> submesh1;

    // Submeshes past 1 are not part of the view.
    static MeshView Of(const engine::Mesh& mesh);
};

class MeshSlicer {
public:
    enum class Status {
        Cut,          // both pieces have triangles
        Missed,       // the plane leaves the whole mesh on one side
        InvalidMesh,  // attribute counts or indices do not fit (logged)
    };

    // Cuts `mesh` by `blade` (unit normal). On Missed, left() or right() is
    // empty and the other holds the whole mesh in flat form.
    Status Slice(const MeshView& mesh, const engine::Plane& blade);

    const MeshPiece& left() const { return left_; }
    const MeshPiece& right() const { return right_; }
    // The crossing points of the last cut, two per split triangle.
    std::span<const engine::Vector3> createdVertexPoints() const { return created_.span(); }
    // Why capping stopped early in the last cut; empty when every outline
    // was capped.
    const std::string& capError() const { return capError_; }

private:
    // Per-triangle class: bit 0..2 = corner k lies left, bit 3 = submesh 1.
    bool Classify(const MeshView& mesh);
    void Distribute(const MeshView& mesh);
    void SplitTriangle(const MeshView& mesh, int i1, int i2, int i3, int submesh);
    void EmitTriangle(MeshPiece& side, std::size_t& cursor, engine::Vector3 p0, engine::Vector3 p1,
                      engine::Vector3 p2, engine::Vector2 uv0, engine::Vector2 uv1, engine::Vector2 uv2,
                      engine::Vector3 n0, engine::Vector3 n1, engine::Vector3 n2, engine::Vector3 reference);
    void BuildCaps();
    struct Region {
        std::size_t begin = 0, count = 0;  // in vertices
    };
    struct Regions {
        Region whole[2], split[2], caps;  // per submesh
    };
    void WriteIndices(MeshPiece& side, const Regions& regions);

    engine::Plane blade_;

    PodBuffer<std::uint8_t> inSubmesh1_;  // vertex -> used by submesh 1
    PodBuffer<std::uint8_t> classes_;     // triangle -> class bits
    std::size_t counts_[16] = {};         // triangles per class

    // Write positions (vertex index) in each piece while distributing.
    std::size_t leftWhole_[2] = {}, rightWhole_[2] = {};
    std::size_t leftSplit_[2] = {}, rightSplit_[2] = {};

    PodBuffer<engine::Vector3> created_;
    CapOutlineTracer tracer_;
    std::string capError_;

    MeshPiece left_, right_;
};

}  // namespace cutting
