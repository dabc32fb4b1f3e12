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

// The screen's ambient light (the engine's RenderSettings), set when the
// object wakes.
class AmbientLight : public engine::ComponentOf<AmbientLight> {
public:
    engine::Color sky{0.78f, 0.80f, 0.86f, 1.0f};
    engine::Color ground{0.46f, 0.42f, 0.40f, 1.0f};

    template <class V>
    void Fields(V& v) {
        v("sky", sky);
        v("ground", ground);
    }

    void Awake() override;
};

}  // namespace content::release_game
