#include "content/release_game/behaviours.h"

#include <cmath>

#include "platform/light.h"

namespace content::release_game {

void SliderPercentLabel::LateUpdate() {
    if (!slider || !label) return;
    const float share = slider->normalizedValue();
    const std::string text = std::to_string(static_cast<int>(std::lround(share * 100.0f))) + suffix;
    if (label->text != text) label->text = text;
}

void AmbientLight::Awake() {
    auto& settings = engine().GetService<engine::RenderSettings>();
    settings.ambientSky = sky;
    settings.ambientGround = ground;
}

}  // namespace content::release_game
