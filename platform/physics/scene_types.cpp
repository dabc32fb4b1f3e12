#include "platform/physics.h"
#include "platform/scene_types.h"

namespace engine {

void RegisterPhysicsSceneTypes(SceneRegistry& r) {
    r.AddComponentType<BoxCollider>("BoxCollider");
    r.AddComponentType<MeshCollider>("MeshCollider");
    r.AddComponentType<Rigidbody>("Rigidbody");
}

}  // namespace engine
