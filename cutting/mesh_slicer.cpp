#include "cutting/mesh_slicer.h"

#include <algorithm>
#include <cstring>

#include "platform/log.h"

namespace cutting {

using engine::Plane;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr unsigned kAllLeft = 7;  // side bits of a triangle wholly on the left

// Signed distance of `p` from the plane. Every test and every crossing of a
// cut uses this one expression, so a vertex shared by several triangles (by
// index or by equal position) gets the same side and the same crossings in
// all of them.
inline float Distance(const Plane& blade, const Vector3& p) {
    return blade.normal.x * p.x + blade.normal.y * p.y + blade.normal.z * p.z + blade.distance;
}

// Crossing parameter from a left corner (distance dl > 0) toward a right one
// (dr <= 0), clamped to 0..1.
inline float CrossingT(float dl, float dr) {
    float denom = dl - dr;
    return denom > 0.0f ? engine::Clamp01(dl / denom) : 0.0f;
}

}  // namespace

MeshView MeshView::Of(const engine::Mesh& mesh) {
    MeshView v;
    v.vertices = mesh.vertices();
    v.normals = mesh.normals();
    v.uvs = mesh.uv();
    v.submesh0 = mesh.GetTriangles(0);
    v.submesh1 = mesh.GetTriangles(1);
    return v;
}

void MeshSlicer::EmitTriangle(CornerList& out, const Corner& c0, const Corner& c1, const Corner& c2,
                              const Vector3& reference) {
    // Wind the new triangle so that it faces the way the surface's normal
    // points there. The edges need no normalizing: that scales the cross
    // product by a positive factor and leaves the sign of the test alone
    // (a zero edge gives a zero product either way).
    const Vector3 facing = Vector3::Cross(c1.p - c0.p, c2.p - c0.p);
    if (Vector3::Dot(facing, reference) < 0.0f) {
        out.Append(c2, c1, c0);
    } else {
        out.Append(c0, c1, c2);
    }
}

void MeshSlicer::SplitTriangle(const MeshView& mesh, int i1, int i2, int i3, int submesh) {
    // Slot 1 of a side is its first corner in triangle order, slot 2 its last;
    // a side with one corner has both slots equal. An explicit flag tells an
    // empty slot, so a corner at the local origin is a corner like any other.
    std::size_t left[2] = {0, 0}, right[2] = {0, 0};
    bool leftFilled = false, rightFilled = false;
    for (int index : {i1, i2, i3}) {
        const auto v = static_cast<std::size_t>(index);
        if (Distance(blade_, mesh.vertices[v]) > 0.0f) {
            if (!leftFilled) left[0] = v;
            left[1] = v;
            leftFilled = true;
        } else {
            if (!rightFilled) right[0] = v;
            right[1] = v;
            rightFilled = true;
        }
    }
    auto corner = [&mesh](std::size_t v) { return Corner{mesh.vertices[v], mesh.normals[v], mesh.uvs[v]}; };
    // Crossing on the edge from a left corner to a right one.
    auto crossing = [&](std::size_t l, std::size_t r) {
        const float t = CrossingT(Distance(blade_, mesh.vertices[l]), Distance(blade_, mesh.vertices[r]));
        return Corner{Vector3::Lerp(mesh.vertices[l], mesh.vertices[r], t),
                      Vector3::Lerp(mesh.normals[l], mesh.normals[r], t), Vector2::Lerp(mesh.uvs[l], mesh.uvs[r], t)};
    };
    const Corner l1 = corner(left[0]), l2 = corner(left[1]);
    const Corner r1 = corner(right[0]), r2 = corner(right[1]);
    const Corner c1 = crossing(left[0], right[0]);
    const Corner c2 = crossing(left[1], right[1]);
    created_.push_back(c1.p);
    created_.push_back(c2.p);

    CornerList& leftOut = split_[kLeft][submesh];
    CornerList& rightOut = split_[kRight][submesh];
    EmitTriangle(leftOut, l1, c1, c2, c1.n);
    EmitTriangle(leftOut, l1, l2, c2, c2.n);
    EmitTriangle(rightOut, r1, c1, c2, c1.n);
    EmitTriangle(rightOut, r1, r2, c2, c2.n);
}

template <bool kCheckSubmesh1, int kDirect>
bool MeshSlicer::DistributeList(const MeshView& mesh, std::span<const int> list, std::size_t& leftAt,
                                std::size_t& rightAt) {
    // Everything the loop touches is a local whose address is never taken,
    // and the outputs advance as pointers: with fewer live values nothing is
    // spilled to the stack, and nothing has to be reloaded after the output
    // stores (which the compiler must assume may alias memory it cannot see).
    const unsigned nv = static_cast<unsigned>(mesh.vertices.size());
    const Vector3* V = mesh.vertices.data();
    const Vector3* N = mesh.normals.data();
    const Vector2* U = mesh.uvs.data();
    const std::uint8_t* inSub1 = inSubmesh1_.data();
    Vector3* lv = left_.vertices.data() + leftAt;
    Vector3* ln = left_.normals.data() + leftAt;
    Vector2* lu = left_.uvs.data() + leftAt;
    Vector3* rv = right_.vertices.data() + rightAt;
    Vector3* rn = right_.normals.data() + rightAt;
    Vector2* ru = right_.uvs.data() + rightAt;
    const Plane blade = blade_;

    const int* idx = list.data();
    const int* const end = idx + list.size() / 3 * 3;
    for (; idx != end; idx += 3) {
        const unsigned a = static_cast<unsigned>(idx[0]);
        const unsigned b = static_cast<unsigned>(idx[1]);
        const unsigned c = static_cast<unsigned>(idx[2]);
        if (std::max(a, std::max(b, c)) >= nv) return false;
        const Vector3 pa = V[a], pb = V[b], pc = V[c];
        const unsigned sides = (Distance(blade, pa) > 0.0f) | ((Distance(blade, pb) > 0.0f) << 1) |
                               ((Distance(blade, pc) > 0.0f) << 2);
        // Only submesh 0's list can hold triangles of the other submesh.
        const int submesh = kCheckSubmesh1 ? (inSub1[a] ? 1 : kDirect) : kDirect;
        if (sides != kAllLeft && sides != 0) {
            SplitTriangle(mesh, static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), submesh);
        } else if (submesh != kDirect) {
            whole1_[sides ? kLeft : kRight].Append({pa, N[a], U[a]}, {pb, N[b], U[b]}, {pc, N[c], U[c]});
        } else if (sides) {
            lv[0] = pa, lv[1] = pb, lv[2] = pc;
            ln[0] = N[a], ln[1] = N[b], ln[2] = N[c];
            lu[0] = U[a], lu[1] = U[b], lu[2] = U[c];
            lv += 3, ln += 3, lu += 3;
        } else {
            rv[0] = pa, rv[1] = pb, rv[2] = pc;
            rn[0] = N[a], rn[1] = N[b], rn[2] = N[c];
            ru[0] = U[a], ru[1] = U[b], ru[2] = U[c];
            rv += 3, rn += 3, ru += 3;
        }
    }
    leftAt = static_cast<std::size_t>(lv - left_.vertices.data());
    rightAt = static_cast<std::size_t>(rv - right_.vertices.data());
    return true;
}

bool MeshSlicer::Distribute(const MeshView& mesh) {
    const std::size_t nv = mesh.vertices.size();
    const std::size_t corners = mesh.submesh0.size() + mesh.submesh1.size();

    // A triangle belongs to submesh 1 when its first corner's vertex is used
    // by submesh 1: a per-vertex flag answers that in one lookup.
    if (!mesh.submesh1.empty()) {
        inSubmesh1_.resize(nv);
        std::memset(inSubmesh1_.data(), 0, nv);
        for (int i : mesh.submesh1) {
            if (static_cast<unsigned>(i) >= nv) return false;
            inSubmesh1_[static_cast<std::size_t>(i)] = 1;
        }
    }

    // Whole triangles are written straight into the pieces, from the front;
    // room for every corner on each side (left unset until used).
    for (MeshPiece* piece : {&left_, &right_}) {
        piece->vertices.resize(corners);
        piece->normals.resize(corners);
        piece->uvs.resize(corners);
    }

    // Submesh 0's list first: its whole triangles open each piece. Then the
    // gathered submesh-1 triangles from that list (those whose first vertex
    // submesh 1 uses), then submesh 1's list (all of it submesh 1).
    std::size_t l0 = 0, r0 = 0;
    const bool ok0 = mesh.submesh1.empty() ? DistributeList<false, 0>(mesh, mesh.submesh0, l0, r0)
                                           : DistributeList<true, 0>(mesh, mesh.submesh0, l0, r0);
    if (!ok0) return false;
    whole0_[kLeft] = l0;
    whole0_[kRight] = r0;
    std::size_t at[2] = {l0, r0};
    for (Side side : {kLeft, kRight}) {
        MeshPiece& piece = side == kLeft ? left_ : right_;
        const CornerList& gathered = whole1_[side];
        const std::size_t count = gathered.size();
        if (count == 0) continue;
        std::memcpy(piece.vertices.data() + at[side], gathered.v.data(), count * sizeof(Vector3));
        std::memcpy(piece.normals.data() + at[side], gathered.n.data(), count * sizeof(Vector3));
        std::memcpy(piece.uvs.data() + at[side], gathered.uv.data(), count * sizeof(Vector2));
        at[side] += count;
    }
    if (!DistributeList<false, 1>(mesh, mesh.submesh1, at[kLeft], at[kRight])) return false;
    whole1Count_[kLeft] = at[kLeft] - l0;
    whole1Count_[kRight] = at[kRight] - r0;
    return true;
}

MeshSlicer::Regions MeshSlicer::Assemble(MeshPiece& piece, Side side) {
    Regions r;
    r.whole[0] = {0, whole0_[side]};
    r.whole[1] = {whole0_[side], whole1Count_[side]};
    r.split[0] = {r.whole[1].begin + r.whole[1].count, split_[side][0].size()};
    r.split[1] = {r.split[0].begin + r.split[0].count, split_[side][1].size()};
    r.caps = {r.split[1].begin + r.split[1].count, 0};
    piece.vertices.resize(r.caps.begin);
    piece.normals.resize(r.caps.begin);
    piece.uvs.resize(r.caps.begin);
    for (int s = 0; s < 2; ++s) {
        const CornerList& from = split_[side][s];
        const Region at = r.split[s];
        if (at.count == 0) continue;
        std::memcpy(piece.vertices.data() + at.begin, from.v.data(), at.count * sizeof(Vector3));
        std::memcpy(piece.normals.data() + at.begin, from.n.data(), at.count * sizeof(Vector3));
        std::memcpy(piece.uvs.data() + at.begin, from.uv.data(), at.count * sizeof(Vector2));
    }
    return r;
}

void MeshSlicer::BuildCaps() {
    capError_.clear();
    if (!tracer_.Trace(created_.span())) {
        capError_ = tracer_.error();
        engine::LogError("Mesh cut error: " + capError_);
    }
    const std::size_t leftBegin = left_.vertices.size();
    const std::size_t rightBegin = right_.vertices.size();
    const std::size_t corners = 3 * tracer_.totalPoints();
    for (MeshPiece* side : {&left_, &right_}) {
        const std::size_t size = side->vertices.size() + corners;
        side->vertices.resize(size);
        side->normals.resize(size);
        side->uvs.resize(size);
    }

    const Vector3 n = blade_.normal;
    const Vector3 upward{n.y, -n.x, n.z};
    const Vector3 leftAxis = Vector3::Cross(n, upward);
    std::size_t li = leftBegin, ri = rightBegin;
    for (std::size_t o = 0; o < tracer_.outlineCount(); ++o) {
        std::span<const Vector3> P = tracer_.outline(o);
        const std::size_t m = P.size();
        double sx = 0, sy = 0, sz = 0;
        for (const Vector3& p : P) {
            sx += p.x;
            sy += p.y;
            sz += p.z;
        }
        const Vector3 centre{static_cast<float>(sx / m), static_cast<float>(sy / m), static_cast<float>(sz / m)};
        auto uvOf = [&](Vector3 p) {
            const Vector3 d = p - centre;
            return Vector2{Vector3::Dot(d, leftAxis) + 0.5f, Vector3::Dot(d, upward) + 0.5f};
        };
        for (std::size_t i = 0; i < m; ++i) {
            const std::size_t next = (i + 1) % m;
            const Vector3 e1 = (P[next] - P[i]).Normalized();
            const Vector3 e2 = (centre - P[i]).Normalized();
            // Fan triangle over outline points i, next and the centre (index m).
            std::size_t fan[3] = {i, next, m};
            if (Vector3::Dot(Vector3::Cross(e1, e2), n) < 0.0f) std::swap(fan[0], fan[2]);
            Vector3 corner[3];
            Vector2 uv[3];
            for (int k = 0; k < 3; ++k) {
                corner[k] = fan[k] == m ? centre : P[fan[k]];
                uv[k] = fan[k] == m ? Vector2{0.5f, 0.5f} : uvOf(corner[k]);
            }
            // Right piece: faces along the normal. Left piece: the same fan
            // reversed, facing against it.
            for (int k = 0; k < 3; ++k, ++ri) {
                right_.vertices[ri] = corner[k];
                right_.normals[ri] = n;
                right_.uvs[ri] = uv[k];
            }
            for (int k = 2; k >= 0; --k, ++li) {
                left_.vertices[li] = corner[k];
                left_.normals[li] = -n;
                left_.uvs[li] = uv[k];
            }
        }
    }
}

void MeshSlicer::WriteIndices(MeshPiece& piece, const Regions& r) {
    // Every corner is its own vertex, so each region's indices simply count
    // through its vertices (four at a time, which the compiler keeps in
    // vector registers).
    auto fill = [](int* out, Region region) {
        const int begin = static_cast<int>(region.begin);
        const std::size_t count = region.count;
        std::size_t i = 0;
        for (; i + 4 <= count; i += 4) {
            const int b = begin + static_cast<int>(i);
            out[i] = b, out[i + 1] = b + 1, out[i + 2] = b + 2, out[i + 3] = b + 3;
        }
        for (; i < count; ++i) out[i] = begin + static_cast<int>(i);
        return out + count;
    };
    PodBuffer<int>& s0 = piece.subIndices[0];
    s0.resize(r.whole[0].count + r.split[0].count);
    fill(fill(s0.data(), r.whole[0]), r.split[0]);
    PodBuffer<int>& s1 = piece.subIndices[1];
    s1.resize(r.whole[1].count + r.split[1].count + r.caps.count);
    fill(fill(fill(s1.data(), r.whole[1]), r.split[1]), r.caps);
}

MeshSlicer::Status MeshSlicer::Slice(const MeshView& mesh, const Plane& blade) {
    blade_ = blade;
    left_.Clear();
    right_.Clear();
    created_.clear();
    capError_.clear();
    for (int side = 0; side < 2; ++side) {
        whole1_[side].Clear();
        split_[side][0].Clear();
        split_[side][1].Clear();
    }

    const std::size_t nv = mesh.vertices.size();
    if (mesh.normals.size() != nv || mesh.uvs.size() != nv || mesh.submesh0.size() % 3 != 0 ||
        mesh.submesh1.size() % 3 != 0) {
        engine::LogError("MeshCut: the mesh needs one normal and one texture coordinate per vertex and "
                         "three indices per triangle");
        return Status::InvalidMesh;
    }
    if (!Distribute(mesh)) {
        left_.Clear();
        right_.Clear();
        created_.clear();
        engine::LogError("MeshCut: a triangle index lies outside the vertex list");
        return Status::InvalidMesh;
    }

    // Piece layout: whole triangles of submesh 0 and 1, split triangles of
    // submesh 0 and 1, then the caps.
    Regions left = Assemble(left_, kLeft);
    Regions right = Assemble(right_, kRight);
    BuildCaps();
    left.caps.count = left_.vertices.size() - left.caps.begin;
    right.caps.count = right_.vertices.size() - right.caps.begin;
    WriteIndices(left_, left);
    WriteIndices(right_, right);

    if (left_.vertices.empty() || right_.vertices.empty()) return Status::Missed;
    return Status::Cut;
}

}  // namespace cutting
