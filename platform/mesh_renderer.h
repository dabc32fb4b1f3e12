// MeshFilter holds the mesh of an object; MeshRenderer draws it with one
// material per submesh (a submesh without a material of its own uses the last
// material; no material at all draws nothing).
#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/mesh.h"
#include "platform/render_component.h"

namespace engine {

class MeshFilter : public ComponentOf<MeshFilter> {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> m) : mesh(std::move(m)) {}
    std::shared_ptr<Mesh> mesh;  // shared with colliders and cutters

    template <class V>
    void Fields(V& v) {
        v("mesh", mesh);
    }
};

class MeshRenderer : public ComponentOf<MeshRenderer, Renderer> {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MaterialPtr material) { sharedMaterials.push_back(std::move(material)); }

    template <class V>
    void Fields(V& v) {
        Renderer::Fields(v);
    }

    // The mesh of the MeshFilter on the same object, or null.
    Mesh* mesh() const;
    // World box of the mesh's bounds; zero box at the object's position
    // without a mesh.
    Bounds bounds() const override;
};

}  // namespace engine
