/*
 * Copies a piece's flat buffers into an engine mesh, either a new one or one that already exists.
 */
#include "cutting/mesh_piece.h"

namespace cutting {

using engine::Vector3;

void MeshPiece::Clear() {
    vertices.clear();
    normals.clear();
    uvs.clear();
    subIndices[0].clear();
    subIndices[1].clear();
}

// Reads the whole vertex buffer, so it must already be trimmed to the corners really written.
engine::Bounds MeshPiece::ComputeBounds() const { return engine::BoundsOf(vertices.span()); }

std::shared_ptr<engine::Mesh> MeshPiece::ToMesh(std::string name) const {
    auto mesh = std::make_shared<engine::Mesh>(std::move(name));
    mesh->SetVertices(vertices.ToVector());
    // Two submeshes even when one list is empty, so cut faces keep index 1.
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(subIndices[0].ToVector(), 0);
    mesh->SetTriangles(subIndices[1].ToVector(), 1);
    mesh->SetNormals(normals.ToVector());
    mesh->SetUVs(uvs.ToVector());
    return mesh;
}

void MeshPiece::WriteTo(engine::Mesh& mesh, std::string name) const {
    mesh.name = std::move(name);
    mesh.Assign(vertices.span(), normals.span(), uvs.span(), {subIndices[0].span(), subIndices[1].span()});
}

}  // namespace cutting
