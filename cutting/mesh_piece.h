// One piece of a cut mesh in flat form: every triangle corner is a vertex of
// its own (position, normal, texture coordinate), and each of the two
// submeshes lists its corners' vertex positions. The buffers are reused from
// cut to cut; ToMesh() copies them into a new engine mesh.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "cutting/pod_buffer.h"
#include "platform/math.h"
#include "platform/mesh.h"

namespace cutting {

struct MeshPiece {
    PodBuffer<engine::Vector3> vertices;
    PodBuffer<engine::Vector3> normals;
    PodBuffer<engine::Vector2> uvs;
    // Submesh 0: outer surface; submesh 1: cut faces (caps of every cut so far).
    std::array<PodBuffer<int>, 2> subIndices;

    void Clear();
    std::size_t triangleCount() const { return (subIndices[0].size() + subIndices[1].size()) / 3; }
    // Axis-aligned box around the vertices; a zero box for an empty piece.
    engine::Bounds ComputeBounds() const;
    // A new two-submesh mesh holding a copy of the buffers.
    std::shared_ptr<engine::Mesh> ToMesh(std::string name) const;
    // The same written over `mesh`, in its own buffers.
    void WriteTo(engine::Mesh& mesh, std::string name) const;
};

}  // namespace cutting
