// Small behaviours of the game screen's content.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace content::release_game {

// Shows a 0..1 slider as a whole percent ("42%") in a label, every frame.
class SliderPercentLabel : public engine::ComponentOf<SliderPercentLabel> {
public:
    engine::Ref<ui::Slider> slider;
    engine::Ref<ui::Text> label;
    std::string suffix = "%";

    template <class V>
    void Fields(V& v) {
        v("slider", slider);
        v("label", label);
        v("suffix", suffix);
    }

    void LateUpdate() override;
};

}  // namespace content::release_game
