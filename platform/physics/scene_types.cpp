#include "platform/physics.h"
#include "platform/scene_types.h"

namespace engine {

void RegisterPhysicsSceneTypes(SceneRegistry& r) {
    if (!r.FirstTime("physics")) return;
    r.AddComponentType<BoxCollider>("BoxCollider");
    r.AddComponentType<MeshCollider>("MeshCollider");
    r.AddComponentType<Rigidbody>("Rigidbody");
}

}  // namespace engine
