/*
 * Turns the slider's normalised value into rounded text, so 0.426 reads 43, and assigns it only
 * when it differs.
 */
#include "content/release_game/behaviours.h"

#include <cmath>

namespace content::release_game {

void SliderPercentLabel::LateUpdate() {
    if (!slider || !label) return;
    const float share = slider->normalizedValue();
    const std::string text = std::to_string(static_cast<int>(std::lround(share * 100.0f))) + suffix;
    if (label->text != text) label->text = text;
}

}  // namespace content::release_game
