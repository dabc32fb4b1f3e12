// The engine's mesh asset: vertex attributes (position, normal, texture
// coordinate, optional colour) and one triangle index list per submesh.
// Meshes are shared between renderers, colliders and cutters, so they are held
// as std::shared_ptr<Mesh>. Every change bumps version(); the renderer and the
// physics layer compare it with what they uploaded and rebuild when it moves.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math.h"

namespace engine {

// The axis-aligned box around `points`; a zero box at the origin when there
// are none.
Bounds BoundsOf(std::span<const Vector3> points);

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}

    std::string name;

    // Vertex attributes. Normals, texture coordinates and colours are either
    // empty or hold one entry per vertex.
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // Replaces the positions and recalculates the bounds.
    void SetVertices(std::vector<Vector3> vertices);
    void SetNormals(std::vector<Vector3> normals);
    void SetUVs(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> colors);

    // Submeshes. A new mesh has one (empty) submesh. Raising the count adds
    // empty submeshes; lowering it drops the last ones. Counts below 1 are
    // refused with a logged error.
    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    void SetSubMeshCount(int count);

    // Sets the triangles (three indices each) of one submesh. A submesh outside
    // 0..subMeshCount-1, an index count that is not a multiple of three or an
    // index outside the vertex list is refused with a logged error and changes
    // nothing. Set the vertices before the triangles.
    void SetTriangles(std::vector<int> indices, int submesh = 0);
    // The triangles of one submesh; an empty list for a submesh out of range.
    const std::vector<int>& GetTriangles(int submesh = 0) const;
    // All submeshes' triangles concatenated, submesh 0 first.
    std::vector<int> GetAllTriangles() const;
    // Total number of indices over all submeshes.
    std::size_t indexCount() const;

    // Axis-aligned box around the vertices in the mesh's local space; a zero
    // box at the origin for a mesh without vertices.
    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Area-weighted average of the face normals of the triangles that use each
    // vertex (vertices are not merged by position); zero for unused vertices.
    void RecalculateNormals();

    // Replaces positions, normals, texture coordinates and the triangles of
    // every submesh at once (one index list per submesh; colours are
    // dropped), copying into the mesh's own buffers: a mesh rewritten again
    // and again (a stone cut after cut) stops allocating. An index outside
    // the vertices or a list that is not whole triangles is refused with a
    // logged error and changes nothing.
    void Assign(std::span<const Vector3> vertices, std::span<const Vector3> normals, std::span<const Vector2> uv,
                std::initializer_list<std::span<const int>> submeshes);

    // Removes every vertex attribute and triangle; one empty submesh remains.
    void Clear();

    // Change counter, bumped by every mutating call.
    std::uint64_t version() const { return version_; }

private:
    void Touch() { ++version_; }

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<int>> submeshes_{1};
    Bounds bounds_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
