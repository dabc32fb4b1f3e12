// Lights of the 3D scene. Only directional lights: they shine along their
// transform's forward axis. A light counts while its component is enabled and
// its object active; the renderer uses the first four, in scene order.
// Ambient light comes from the engine's RenderSettings.
#pragma once

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/math.h"

namespace engine {

class Light : public ComponentOf<Light> {
public:
    Color color = Color::white();
    float intensity = 1.0f;

    template <class V>
    void Fields(V& v) {
        v("color", color);
        v("intensity", intensity);
    }

    // World direction the light travels in (its forward axis).
    Vector3 direction() const;
};

// Scene-wide lighting values, one set per engine. Ambient light is a blend
// from the ground colour (surfaces facing down) to the sky colour (facing up).
class RenderSettings : public EngineService {
public:
    explicit RenderSettings(Engine&) {}
    Color ambientSky{0.78f, 0.80f, 0.86f, 1.0f};
    Color ambientGround{0.46f, 0.42f, 0.40f, 1.0f};
    float ambientIntensity = 1.0f;
};

}  // namespace engine
