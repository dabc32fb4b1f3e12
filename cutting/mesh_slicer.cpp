#include "cutting/mesh_slicer.h"

#include <cstring>

#include "platform/log.h"

namespace cutting {

using engine::Plane;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr std::uint8_t kAllLeft = 7;
constexpr std::uint8_t kSubmesh1Bit = 8;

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

bool MeshSlicer::Classify(const MeshView& mesh) {
    const std::size_t nv = mesh.vertices.size();
    const std::size_t triangles = (mesh.submesh0.size() + mesh.submesh1.size()) / 3;
    classes_.resize(triangles);
    for (std::size_t& c : counts_) c = 0;

    // A triangle belongs to submesh 1 when its first corner's vertex is used
    // by submesh 1: a per-vertex flag answers that in one lookup.
    const bool hasSubmesh1 = !mesh.submesh1.empty();
    bool badIndex = false;
    if (hasSubmesh1) {
        inSubmesh1_.resize(nv);
        std::memset(inSubmesh1_.data(), 0, nv);
        for (int i : mesh.submesh1) {
            if (static_cast<std::size_t>(static_cast<unsigned>(i)) >= nv) {
                badIndex = true;
                break;
            }
            inSubmesh1_[static_cast<std::size_t>(i)] = 1;
        }
        if (badIndex) return false;
    }

    const Vector3* V = mesh.vertices.data();
    std::uint8_t* cls = classes_.data();
    std::size_t t = 0;
    for (std::span<const int> list : {mesh.submesh0, mesh.submesh1}) {
        const int* idx = list.data();
        const std::size_t n = list.size() / 3;
        for (std::size_t k = 0; k < n; ++k, ++t) {
            const unsigned a = static_cast<unsigned>(idx[3 * k]);
            const unsigned b = static_cast<unsigned>(idx[3 * k + 1]);
            const unsigned c = static_cast<unsigned>(idx[3 * k + 2]);
            if ((a >= nv) | (b >= nv) | (c >= nv)) {
                badIndex = true;
                break;
            }
            std::uint8_t code = static_cast<std::uint8_t>((Distance(blade_, V[a]) > 0.0f) |
                                                          ((Distance(blade_, V[b]) > 0.0f) << 1) |
                                                          ((Distance(blade_, V[c]) > 0.0f) << 2));
            if (hasSubmesh1 && inSubmesh1_[a]) code |= kSubmesh1Bit;
            cls[t] = code;
            ++counts_[code];
        }
        if (badIndex) return false;
    }
    return true;
}

void MeshSlicer::EmitTriangle(MeshPiece& side, std::size_t& cursor, Vector3 p0, Vector3 p1, Vector3 p2,
                              Vector2 uv0, Vector2 uv1, Vector2 uv2, Vector3 n0, Vector3 n1, Vector3 n2,
                              Vector3 reference) {
    // Wind the new triangle so that it faces the way the surface's normal
    // points there.
    const Vector3 facing = Vector3::Cross((p1 - p0).Normalized(), (p2 - p0).Normalized());
    if (Vector3::Dot(facing, reference) < 0.0f) {
        std::swap(p0, p2);
        std::swap(uv0, uv2);
        std::swap(n0, n2);
    }
    std::size_t at = cursor;
    side.vertices[at] = p0;
    side.vertices[at + 1] = p1;
    side.vertices[at + 2] = p2;
    side.uvs[at] = uv0;
    side.uvs[at + 1] = uv1;
    side.uvs[at + 2] = uv2;
    side.normals[at] = n0;
    side.normals[at + 1] = n1;
    side.normals[at + 2] = n2;
    cursor += 3;
}

void MeshSlicer::SplitTriangle(const MeshView& mesh, int i1, int i2, int i3, int submesh) {
    struct Corner {
        Vector3 p, n;
        Vector2 uv;
        float d;
    };
    // Slot 1 of a side is its first corner in triangle order, slot 2 its last;
    // a side with one corner has both slots equal. An explicit flag tells an
    // empty slot, so a corner at the local origin is a corner like any other.
    Corner left1{}, left2{}, right1{}, right2{};
    bool leftFilled = false, rightFilled = false;
    for (int index : {i1, i2, i3}) {
        const auto v = static_cast<std::size_t>(index);
        Corner c{mesh.vertices[v], mesh.normals[v], mesh.uvs[v], Distance(blade_, mesh.vertices[v])};
        if (c.d > 0.0f) {
            if (!leftFilled) {
                left1 = left2 = c;
                leftFilled = true;
            } else {
                left2 = c;
            }
        } else {
            if (!rightFilled) {
                right1 = right2 = c;
                rightFilled = true;
            } else {
                right2 = c;
            }
        }
    }

    const float t1 = CrossingT(left1.d, right1.d);
    const Vector3 c1 = Vector3::Lerp(left1.p, right1.p, t1);
    const Vector2 uvc1 = Vector2::Lerp(left1.uv, right1.uv, t1);
    const Vector3 nc1 = Vector3::Lerp(left1.n, right1.n, t1);
    const float t2 = CrossingT(left2.d, right2.d);
    const Vector3 c2 = Vector3::Lerp(left2.p, right2.p, t2);
    const Vector2 uvc2 = Vector2::Lerp(left2.uv, right2.uv, t2);
    const Vector3 nc2 = Vector3::Lerp(left2.n, right2.n, t2);
    created_.push_back(c1);
    created_.push_back(c2);

    EmitTriangle(left_, leftSplit_[submesh], left1.p, c1, c2, left1.uv, uvc1, uvc2, left1.n, nc1, nc2, nc1);
    EmitTriangle(left_, leftSplit_[submesh], left1.p, left2.p, c2, left1.uv, left2.uv, uvc2, left1.n, left2.n,
                 nc2, nc2);
    EmitTriangle(right_, rightSplit_[submesh], right1.p, c1, c2, right1.uv, uvc1, uvc2, right1.n, nc1, nc2,
                 nc1);
    EmitTriangle(right_, rightSplit_[submesh], right1.p, right2.p, c2, right1.uv, right2.uv, uvc2, right1.n,
                 right2.n, nc2, nc2);
}

void MeshSlicer::Distribute(const MeshView& mesh) {
    const Vector3* V = mesh.vertices.data();
    const Vector3* N = mesh.normals.data();
    const Vector2* U = mesh.uvs.data();
    Vector3* lv = left_.vertices.data();
    Vector3* ln = left_.normals.data();
    Vector2* lu = left_.uvs.data();
    Vector3* rv = right_.vertices.data();
    Vector3* rn = right_.normals.data();
    Vector2* ru = right_.uvs.data();
    const std::uint8_t* cls = classes_.data();

    std::size_t t = 0;
    for (std::span<const int> list : {mesh.submesh0, mesh.submesh1}) {
        const int* idx = list.data();
        const std::size_t n = list.size() / 3;
        for (std::size_t k = 0; k < n; ++k, ++t) {
            const std::uint8_t c = cls[t];
            const int sub = (c & kSubmesh1Bit) ? 1 : 0;
            const std::uint8_t sides = c & kAllLeft;
            const int* tri = idx + 3 * k;
            if (sides == kAllLeft || sides == 0) {
                Vector3* ov;
                Vector3* on;
                Vector2* ou;
                std::size_t at;
                if (sides == kAllLeft) {
                    at = leftWhole_[sub];
                    leftWhole_[sub] += 3;
                    ov = lv, on = ln, ou = lu;
                } else {
                    at = rightWhole_[sub];
                    rightWhole_[sub] += 3;
                    ov = rv, on = rn, ou = ru;
                }
                for (int j = 0; j < 3; ++j) {
                    const auto v = static_cast<std::size_t>(tri[j]);
                    ov[at + j] = V[v];
                    on[at + j] = N[v];
                    ou[at + j] = U[v];
                }
            } else {
                SplitTriangle(mesh, tri[0], tri[1], tri[2], sub);
            }
        }
    }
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

void MeshSlicer::WriteIndices(MeshPiece& side, const Regions& r) {
    // Every corner is its own vertex, so each region's indices simply count
    // through its vertices.
    auto fill = [](int* out, Region region) {
        for (std::size_t i = 0; i < region.count; ++i) out[i] = static_cast<int>(region.begin + i);
        return out + region.count;
    };
    PodBuffer<int>& s0 = side.subIndices[0];
    s0.resize(r.whole[0].count + r.split[0].count);
    fill(fill(s0.data(), r.whole[0]), r.split[0]);
    PodBuffer<int>& s1 = side.subIndices[1];
    s1.resize(r.whole[1].count + r.split[1].count + r.caps.count);
    fill(fill(fill(s1.data(), r.whole[1]), r.split[1]), r.caps);
}

MeshSlicer::Status MeshSlicer::Slice(const MeshView& mesh, const Plane& blade) {
    blade_ = blade;
    left_.Clear();
    right_.Clear();
    created_.clear();
    capError_.clear();

    const std::size_t nv = mesh.vertices.size();
    if (mesh.normals.size() != nv || mesh.uvs.size() != nv || mesh.submesh0.size() % 3 != 0 ||
        mesh.submesh1.size() % 3 != 0) {
        engine::LogError("MeshCut: the mesh needs one normal and one texture coordinate per vertex and "
                         "three indices per triangle");
        return Status::InvalidMesh;
    }
    if (!Classify(mesh)) {
        engine::LogError("MeshCut: a triangle index lies outside the vertex list");
        return Status::InvalidMesh;
    }

    // Regions (in vertices) of each piece, in output order: whole triangles
    // of submesh 0 and 1, split triangles of submesh 0 and 1, then the caps.
    Regions left, right;
    for (int s = 0; s < 2; ++s) {
        const int base = s ? kSubmesh1Bit : 0;
        left.whole[s].count = 3 * counts_[base | kAllLeft];
        right.whole[s].count = 3 * counts_[base];
        std::size_t mixed = 0;
        for (int code = 1; code < kAllLeft; ++code) mixed += counts_[base | code];
        left.split[s].count = right.split[s].count = 6 * mixed;  // two triangles per side each
    }
    for (Regions* r : {&left, &right}) {
        r->whole[0].begin = 0;
        r->whole[1].begin = r->whole[0].count;
        r->split[0].begin = r->whole[1].begin + r->whole[1].count;
        r->split[1].begin = r->split[0].begin + r->split[0].count;
        r->caps.begin = r->split[1].begin + r->split[1].count;
    }
    for (auto [side, r] : {std::pair{&left_, &left}, std::pair{&right_, &right}}) {
        side->vertices.resize(r->caps.begin);
        side->normals.resize(r->caps.begin);
        side->uvs.resize(r->caps.begin);
    }
    for (int s = 0; s < 2; ++s) {
        leftWhole_[s] = left.whole[s].begin;
        rightWhole_[s] = right.whole[s].begin;
        leftSplit_[s] = left.split[s].begin;
        rightSplit_[s] = right.split[s].begin;
    }
    created_.reserve((left.split[0].count + left.split[1].count) / 3);

    Distribute(mesh);
    BuildCaps();

    left.caps.count = left_.vertices.size() - left.caps.begin;
    right.caps.count = right_.vertices.size() - right.caps.begin;
    WriteIndices(left_, left);
    WriteIndices(right_, right);

    if (left_.vertices.empty() || right_.vertices.empty()) return Status::Missed;
    return Status::Cut;
}

}  // namespace cutting
