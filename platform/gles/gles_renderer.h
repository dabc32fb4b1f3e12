// The OpenGL ES 3.0 scene renderer. Make it while the GL context it draws
// with is current, and destroy it before the context.
//
// One frame: the whole surface is cleared, then every enabled camera draws
// (by increasing depth) into its pixel rectangle: opaque mesh submeshes
// first, then transparent submeshes, world sprites, particles and trails by
// sorting order and back to front; then the camera raises onPostRender. The
// 2D overlay (screen pixels) is drawn last, over everything.
#pragma once

#include <memory>

#include "platform/renderer.h"

namespace engine {

std::unique_ptr<SceneRenderer> MakeGlesRenderer();

}  // namespace engine
