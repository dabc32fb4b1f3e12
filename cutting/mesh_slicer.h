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
    struct Corner {
        engine::Vector3 p, n;
        engine::Vector2 uv;
    };
    // Corners gathered outside a piece's buffers, appended to it at the end.
    struct CornerList {
        PodBuffer<engine::Vector3> v, n;
        PodBuffer<engine::Vector2> uv;
        void Clear() {
            v.clear();
            n.clear();
            uv.clear();
        }
        void Append(const Corner& a, const Corner& b, const Corner& c) {
            const std::size_t at = v.size();
            v.resize(at + 3);
            n.resize(at + 3);
            uv.resize(at + 3);
            v[at] = a.p, v[at + 1] = b.p, v[at + 2] = c.p;
            n[at] = a.n, n[at + 1] = b.n, n[at + 2] = c.n;
            uv[at] = a.uv, uv[at + 1] = b.uv, uv[at + 2] = c.uv;
        }
        std::size_t size() const { return v.size(); }
    };
    enum Side { kLeft = 0, kRight = 1 };

    // One pass over the triangles: whole triangles go straight to their
    // place in the pieces, split ones to the corner lists.
    bool Distribute(const MeshView& mesh);
    // One index list; whole triangles of submesh kDirect go straight to the
    // pieces from the given write positions, others to whole1_.
    template <bool kCheckSubmesh1, int kDirect>
    bool DistributeList(const MeshView& mesh, std::span<const int> list, std::size_t& leftAt,
                        std::size_t& rightAt);
    void SplitTriangle(const MeshView& mesh, int i1, int i2, int i3, int submesh);
    static void EmitTriangle(CornerList& out, const Corner& c0, const Corner& c1, const Corner& c2,
                             const engine::Vector3& reference);
    struct Region {
        std::size_t begin = 0, count = 0;  // in vertices
    };
    struct Regions {
        Region whole[2], split[2], caps;  // per submesh
    };
    // Appends the gathered corners after the piece's whole submesh-0
    // triangles and returns where each region lies.
    Regions Assemble(MeshPiece& piece, Side side);
    void BuildCaps();
    static void WriteIndices(MeshPiece& piece, const Regions& regions);

    engine::Plane blade_;

    PodBuffer<std::uint8_t> inSubmesh1_;  // vertex -> used by submesh 1
    std::size_t whole0_[2] = {};          // per side: corners of whole submesh-0 triangles
    std::size_t whole1Count_[2] = {};     // per side: corners of whole submesh-1 triangles
    CornerList whole1_[2];                // per side: submesh-1 triangles from submesh 0's list
    CornerList split_[2][2];              // per side and submesh: triangles made by splitting

    PodBuffer<engine::Vector3> created_;
    CapOutlineTracer tracer_;
    std::string capError_;

    MeshPiece left_, right_;
};

}  // namespace cutting
