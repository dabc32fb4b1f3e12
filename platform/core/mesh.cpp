/*
 * Holds a mesh as vertex arrays plus one triangle index list per submesh, and derives its bounds
 * and normals. Vertices go in first, since SetTriangles checks the indices against the vertices
 * present at that moment; Assign replaces everything in one call. Refused input is logged and
 * leaves the mesh as it was. Changes end in Touch(), directly or through RecalculateBounds().
 */
#include "platform/mesh.h"

#include <string>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "platform/log.h"

namespace engine {

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    RecalculateBounds();
    Touch();
}

// Neither here nor in SetUVs and SetColors is the length compared with the vertex count.
void Mesh::SetNormals(std::vector<Vector3> normals) {
    normals_ = std::move(normals);
    Touch();
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    Touch();
}

void Mesh::SetColors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    Touch();
}

void Mesh::SetSubMeshCount(int count) {
    if (count < 1) {
        LogError("Mesh '" + name + "': submesh count " + std::to_string(count) + " refused");
        return;
    }
    // Growing adds empty lists; shrinking drops the last ones with their indices.
    submeshes_.resize(static_cast<std::size_t>(count));
    Touch();
}

void Mesh::SetTriangles(std::vector<int> indices, int submesh) {
    if (submesh < 0 || submesh >= subMeshCount()) {
        LogError("Mesh '" + name + "': submesh " + std::to_string(submesh) + " out of range");
        return;
    }
    if (indices.size() % 3 != 0) {
        LogError("Mesh '" + name + "': index count " + std::to_string(indices.size()) +
                 " is not a multiple of 3");
        return;
    }
    // The whole list is checked before the move, so one bad index leaves the submesh's old list in
    // place.
    const int n = vertexCount();
    for (int i : indices) {
        if (i < 0 || i >= n) {
            LogError("Mesh '" + name + "': index " + std::to_string(i) + " outside " +
                     std::to_string(n) + " vertices");
            return;
        }
    }
    submeshes_[static_cast<std::size_t>(submesh)] = std::move(indices);
    Touch();
}

// All lists are checked before anything is written. Colours are cleared, as none are passed in,
// and assign() copies the spans into the vectors' existing storage where that is large enough.
void Mesh::Assign(std::span<const Vector3> vertices, std::span<const Vector3> normals, std::span<const Vector2> uv,
                  std::initializer_list<std::span<const int>> submeshes) {
    const std::size_t n = vertices.size();
    if (submeshes.size() == 0) {
        LogError("Mesh '" + name + "': no submesh given");
        return;
    }
    for (std::span<const int> list : submeshes) {
        if (list.size() % 3 != 0) {
            LogError("Mesh '" + name + "': index count " + std::to_string(list.size()) + " is not a multiple of 3");
            return;
        }
        for (int i : list) {
            if (i < 0 || static_cast<std::size_t>(i) >= n) {
                LogError("Mesh '" + name + "': index " + std::to_string(i) + " outside " + std::to_string(n) +
                         " vertices");
                return;
            }
        }
    }
    vertices_.assign(vertices.begin(), vertices.end());
    normals_.assign(normals.begin(), normals.end());
    uv_.assign(uv.begin(), uv.end());
    colors_.clear();
    submeshes_.resize(submeshes.size());
    std::size_t k = 0;
    for (std::span<const int> list : submeshes) submeshes_[k++].assign(list.begin(), list.end());
    // Its Touch() covers the whole assignment.
    RecalculateBounds();
}

const std::vector<int>& Mesh::GetTriangles(int submesh) const {
    // Static, so the reference returned for a bad submesh number stays valid.
    static const std::vector<int> kEmpty;
    if (submesh < 0 || submesh >= subMeshCount()) return kEmpty;
    return submeshes_[static_cast<std::size_t>(submesh)];
}

// Joins the lists in submesh order; the borders between submeshes are not recorded.
std::vector<int> Mesh::GetAllTriangles() const {
    std::vector<int> all;
    all.reserve(indexCount());
    for (const auto& s : submeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

std::size_t Mesh::indexCount() const {
    std::size_t n = 0;
    for (const auto& s : submeshes_) n += s.size();
    return n;
}

Bounds BoundsOf(std::span<const Vector3> points) {
    Bounds b;
    if (points.empty()) return b;
    Vector3 lo = points[0], hi = points[0];
#if defined(__SSE__)
    // A point and the next one's x in one register: one minimum and one
    // maximum per point (the fourth lane is never read back), in four boxes
    // that do not wait on each other. The last point goes alone, so nothing
    // past the array is read.
    const __m128 first = _mm_set_ps(0, lo.z, lo.y, lo.x);
    // The loads below need Vector3 to be three packed floats. All boxes start at the first point,
    // so with fewer than five points the unused ones do not disturb the final merge.
    __m128 l0 = first, l1 = first, l2 = first, l3 = first, h0 = first, h1 = first, h2 = first, h3 = first;
    // With ten points n is 9: the wide loop takes 0 to 7, the next loop takes 8, and points.back()
    // is merged at the end.
    const std::size_t n = points.size() - 1;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128 p0 = _mm_loadu_ps(&points[i].x), p1 = _mm_loadu_ps(&points[i + 1].x);
        const __m128 p2 = _mm_loadu_ps(&points[i + 2].x), p3 = _mm_loadu_ps(&points[i + 3].x);
        l0 = _mm_min_ps(l0, p0), l1 = _mm_min_ps(l1, p1), l2 = _mm_min_ps(l2, p2), l3 = _mm_min_ps(l3, p3);
        h0 = _mm_max_ps(h0, p0), h1 = _mm_max_ps(h1, p1), h2 = _mm_max_ps(h2, p2), h3 = _mm_max_ps(h3, p3);
    }
    for (; i < n; ++i) {
        const __m128 p = _mm_loadu_ps(&points[i].x);
        l0 = _mm_min_ps(l0, p);
        h0 = _mm_max_ps(h0, p);
    }
    // _mm_store_ps requires 16-byte alignment.
    alignas(16) float lf[4], hf[4];
    _mm_store_ps(lf, _mm_min_ps(_mm_min_ps(l0, l1), _mm_min_ps(l2, l3)));
    _mm_store_ps(hf, _mm_max_ps(_mm_max_ps(h0, h1), _mm_max_ps(h2, h3)));
    lo = Vector3::Min({lf[0], lf[1], lf[2]}, points.back());
    hi = Vector3::Max({hf[0], hf[1], hf[2]}, points.back());
#else
    for (const Vector3& v : points) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
#endif
    b.SetMinMax(lo, hi);
    return b;
}

void Mesh::RecalculateBounds() {
    bounds_ = BoundsOf(vertices_);
    Touch();
}

// Sums the face normals at each vertex, so triangles sharing an index are smoothed together, while
// vertices at the same place with separate indices keep a hard edge. A triangle of area 3 counts
// three times as much as one of area 1, and reversing a triangle's index order flips its
// contribution.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> sum(vertices_.size());
    for (const auto& s : submeshes_) {
        for (std::size_t t = 0; t + 2 < s.size(); t += 3) {
            const Vector3& a = vertices_[static_cast<std::size_t>(s[t])];
            const Vector3& b = vertices_[static_cast<std::size_t>(s[t + 1])];
            const Vector3& c = vertices_[static_cast<std::size_t>(s[t + 2])];
            // The cross product's length is twice the area: weights by area.
            Vector3 face = Vector3::Cross(b - a, c - a);
            for (int k = 0; k < 3; ++k) sum[static_cast<std::size_t>(s[t + k])] += face;
        }
    }
    for (Vector3& n : sum) n = n.Normalized();
    normals_ = std::move(sum);
    Touch();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    // One empty submesh remains, so submesh 0 can be filled again without calling SetSubMeshCount.
    submeshes_.assign(1, {});
    bounds_ = Bounds{};
    Touch();
}

}  // namespace engine
