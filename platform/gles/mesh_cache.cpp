/*
 * Keeps one GPU copy per mesh, keyed by the mesh's address, and hands it out for drawing. Get is
 * the way in: it compares the stored owner and version with the mesh and runs Upload when they
 * differ, which packs the vertices into one interleaved buffer and joins the submesh index lists.
 * Prune and the destructor release the GL objects through Free, so both need the GL context to be
 * current.
 */
#include "platform/gles/mesh_cache.h"

#include "platform/gles/shader_program.h"

namespace engine::gles {

namespace {
constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4
}

MeshCache::~MeshCache() {
    for (auto& [key, gpu] : meshes_) Free(gpu);
}

// Zeroing the names makes a second call do nothing, and a zero vao makes Get upload again.
void MeshCache::Free(GpuMesh& gpu) {
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.ibo) glDeleteBuffers(1, &gpu.ibo);
    gpu.vao = gpu.vbo = gpu.ibo = 0;
}

// A new entry has an empty source, so lock() gives null and the upload runs. The returned
// reference stays valid while other meshes are added, but not after Prune erases its entry.
const GpuMesh& MeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& gpu = meshes_[mesh.get()];
    // A different mesh at the address of a dead one is a new mesh.
    const bool sameMesh = gpu.source.lock() == mesh;
    if (!sameMesh || gpu.version != mesh->version() || gpu.vao == 0) {
        gpu.source = mesh;
        Upload(*mesh, gpu);
    }
    return gpu;
}

void MeshCache::Prune() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            Free(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    ++uploads_;
    const auto& pos = mesh.vertices();
    const auto& nrm = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors();
    const std::size_t n = pos.size();
    // Starts as zeros, so a normal or uv list whose length differs from the vertex count leaves
    // zeros there; colour falls back to white instead.
    std::vector<float> data(n * kFloatsPerVertex);
    for (std::size_t i = 0; i < n; ++i) {
        float* v = &data[i * kFloatsPerVertex];
        v[0] = pos[i].x, v[1] = pos[i].y, v[2] = pos[i].z;
        if (nrm.size() == n) v[3] = nrm[i].x, v[4] = nrm[i].y, v[5] = nrm[i].z;
        if (uv.size() == n) v[6] = uv[i].x, v[7] = uv[i].y;
        const Color c = col.size() == n ? col[i] : Color::white();
        v[8] = c.r, v[9] = c.g, v[10] = c.b, v[11] = c.a;
    }
    std::vector<GLuint> indices;
    indices.reserve(mesh.indexCount());
    gpu.submeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.GetTriangles(s);
        // The offset counts indices, not bytes: submeshes of 6 and 3 indices give {0, 6} and {6,
        // 3}.
        gpu.submeshes.push_back({static_cast<GLsizei>(indices.size()), static_cast<GLsizei>(tris.size())});
        for (int index : tris) indices.push_back(static_cast<GLuint>(index));
    }

    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    auto attrib = [&](GLuint slot, int size, int offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset * sizeof(float))));
    };
    attrib(kPosition, 3, 0);
    attrib(kNormal, 3, 3);
    attrib(kTexCoord, 2, 6);
    attrib(kColor, 4, 8);
    // The vertex array records this binding, so it must be made while gpu.vao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    gpu.version = mesh.version();
}

}  // namespace engine::gles
