// GPU copies of engine meshes: one vertex array per mesh, rebuilt when the
// mesh's version moves; dropped once the mesh itself is gone.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gles/gl.h"
#include "platform/mesh.h"

namespace engine::gles {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
    std::weak_ptr<Mesh> source;
    struct Range {
        GLsizei offset = 0;  // first index
        GLsizei count = 0;   // indices
    };
    std::vector<Range> submeshes;
};

class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The uploaded form of `mesh`, uploading it first when new or changed.
    const GpuMesh& Get(const std::shared_ptr<Mesh>& mesh);
    // Frees the copies of meshes that no longer exist.
    void Prune();
    int uploads() const { return uploads_; }  // total uploads so far

private:
    void Upload(const Mesh& mesh, GpuMesh& gpu);
    static void Free(GpuMesh& gpu);

    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    int uploads_ = 0;
};

}  // namespace engine::gles
