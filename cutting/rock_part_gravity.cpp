/*
 * Awake() completes a cut-off piece with the components physics needs, using the mesh its filter
 * already holds.
 */
#include "cutting/rock_part_gravity.h"

#include "platform/mesh_renderer.h"
#include "platform/physics.h"

namespace cutting {

void RockPartGravity::Awake() {
    transform().SetLocalEulerAngles(Turn);
    auto& collider = gameObject().AddComponent<engine::MeshCollider>();
    // Without a mesh filter the collider keeps no mesh.
    if (!collider.sharedMesh)
        if (auto* filter = GetComponent<engine::MeshFilter>()) collider.sharedMesh = filter->mesh;
    collider.convex = true;
    gameObject().AddComponent<engine::Rigidbody>().mass = PieceMass;
}

}  // namespace cutting
