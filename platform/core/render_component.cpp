// Renderer base, MeshRenderer, SpriteRenderer and Light: the data side of what
// the renderer backend draws.
#include <cmath>

#include "platform/gameobject.h"
#include "platform/light.h"
#include "platform/mesh_renderer.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"

namespace engine {

// ---- Renderer ----

void Renderer::SetSharedMaterial(MaterialPtr material) {
    // Only the first slot changes, and ownsMaterials_ is left as it was.
    if (sharedMaterials.empty()) sharedMaterials.push_back(std::move(material));
    else sharedMaterials.front() = std::move(material);
}

// The first call swaps each non-null shared material for a private copy, so later edits do not
// reach other renderers. Further calls return the same list without copying again.
const std::vector<MaterialPtr>& Renderer::materials() {
    if (!ownsMaterials_) {
        for (auto& m : sharedMaterials)
            if (m) m = std::make_shared<Material>(*m);
        ownsMaterials_ = true;
    }
    return sharedMaterials;
}

MaterialPtr Renderer::material() {
    const auto& list = materials();
    return list.empty() ? nullptr : list.front();
}

void Renderer::SetMaterial(MaterialPtr material) {
    // Taking ownership first matters: otherwise the next materials() call would copy the new
    // material, and the caller's pointer would no longer be the one in use.
    materials();
    SetSharedMaterial(std::move(material));
}

void Renderer::SetMaterials(std::vector<MaterialPtr> list) {
    sharedMaterials = std::move(list);
    // The given materials count as owned from here on, so materials() returns these very objects
    // and not copies.
    ownsMaterials_ = true;
}

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    Vector3 lo = local.min(), hi = local.max();
    Bounds out;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: i = 5 takes hi.x, lo.y and hi.z. All eight are needed
        // because a rotation can make any of them the outermost.
        Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        Vector3 w = m.MultiplyPoint3x4(corner);
        if (i == 0) out = Bounds(w, Vector3::zero());
        else out.Encapsulate(w);
    }
    return out;
}

// ---- MeshRenderer ----

Mesh* MeshRenderer::mesh() const {
    auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->mesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    // Without a mesh the bounds shrink to a point at the transform's position.
    if (!m) return Bounds(transform().position(), Vector3::zero());
    return TransformBounds(m->bounds(), transform().localToWorldMatrix());
}

// ---- SpriteRenderer ----

std::array<Vector3, 4> SpriteRenderer::WorldCorners() const {
    std::array<Vector3, 4> out{};
    if (!sprite) {
        out.fill(transform().position());
        return out;
    }
    const Vector2 size = sprite->size();
    // A pixelsPerUnit of zero or less falls back to 100, which also avoids dividing by zero.
    const float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.0f;
    const float w = size.x / ppu, h = size.y / ppu;
    // The pivot is a fraction of the size: a sprite 2 units wide with pivot.x 0.5 runs from -1 to
    // 1.
    const float x0 = -sprite->pivot.x * w, y0 = -sprite->pivot.y * h;
    const Matrix4x4 m = transform().localToWorldMatrix();
    out[0] = m.MultiplyPoint3x4({x0, y0, 0});
    out[1] = m.MultiplyPoint3x4({x0 + w, y0, 0});
    out[2] = m.MultiplyPoint3x4({x0 + w, y0 + h, 0});
    out[3] = m.MultiplyPoint3x4({x0, y0 + h, 0});
    return out;
}

Bounds SpriteRenderer::bounds() const {
    auto corners = WorldCorners();
    Bounds b(corners[0], Vector3::zero());
    for (const Vector3& c : corners) b.Encapsulate(c);
    return b;
}

// ---- Light ----

Vector3 Light::direction() const { return transform().forward(); }

}  // namespace engine
