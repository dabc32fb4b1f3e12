// Renderer: the base of every component that puts something in the 3D scene
// (mesh, sprite). It holds the materials, the sorting order and the world box;
// the renderer backend reads them, game code sets them.
//
// Materials: `sharedMaterials` are the assets as given (shared with other
// renderers). materials() gives this renderer its own copies, made on the
// first call and kept; later calls return the same copies. A copy of the
// component (Engine::Instantiate) shares the originals' material pointers and
// makes its own copies only when materials() is called on it.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/material.h"
#include "platform/math.h"

namespace engine {

class Renderer : public Component {
public:
    Renderer() = default;
    Renderer(const Renderer& other)
        : Component(other), sharedMaterials(other.sharedMaterials), sortingOrder(other.sortingOrder) {}

    std::vector<MaterialPtr> sharedMaterials;
    // Transparent things are drawn in increasing order, then back to front.
    int sortingOrder = 0;

    template <class V>
    void Fields(V& v) {
        v("sharedMaterials", sharedMaterials);
        v("sortingOrder", sortingOrder);
    }

    // First shared material (null when there is none).
    MaterialPtr sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials.front(); }
    // Replaces the first shared material (adds it when the list is empty).
    void SetSharedMaterial(MaterialPtr material);

    // This renderer's own copies of its materials (see the file comment).
    const std::vector<MaterialPtr>& materials();
    MaterialPtr material();  // first own copy, null when there is no material
    // Sets the first material without copying it (it becomes "own").
    void SetMaterial(MaterialPtr material);
    void SetMaterials(std::vector<MaterialPtr> materials);

    // Box around what is drawn, in world space; zero box at the object's
    // position when nothing is drawn.
    virtual Bounds bounds() const = 0;
    // Enabled and on an active object.
    bool visible() const { return isActiveAndEnabled(); }

private:
    bool ownsMaterials_ = false;
};

// Axis-aligned world box around a local box seen through `localToWorld`.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& localToWorld);

}  // namespace engine
