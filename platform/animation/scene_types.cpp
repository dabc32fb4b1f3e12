#include "platform/animator.h"
#include "platform/scene_types.h"

namespace engine {

void RegisterAnimationSceneTypes(SceneRegistry& r) {
    if (r.FirstTime("animation")) r.AddComponentType<Animator>("Animator");
}

}  // namespace engine
