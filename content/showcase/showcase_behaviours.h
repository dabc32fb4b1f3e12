// Small behaviours of the showcase screen.
#pragma once

#include <string>

#include "content/shared_scene_types.h"
#include "platform/animator.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/ui.h"

namespace content {

// Turns its object about its local y axis.
class Spinner : public engine::ComponentOf<Spinner> {
public:
    float degreesPerSecond = 40.0f;

    template <class V>
    void Fields(V& v) {
        v("degreesPerSecond", degreesPerSecond);
    }
    void Update() override;
};

// Circles its object around `centre` (world) in a tilted orbit.
class Orbiter : public engine::ComponentOf<Orbiter> {
public:
    engine::Vector3 centre;
    float radius = 1.0f;
    float degreesPerSecond = 120.0f;
    float tiltDegrees = 25.0f;  // orbit plane tipped about the x axis
    float angleDegrees = 0.0f;  // where on the orbit it is now (0: +x side, 270: in front)

    template <class V>
    void Fields(V& v) {
        v("centre", centre);
        v("radius", radius);
        v("degreesPerSecond", degreesPerSecond);
        v("tiltDegrees", tiltDegrees);
        v("angleDegrees", angleDegrees);
    }
    void Update() override;
};

// Sits on the animated label: the clip's "OnPopEvent" counts and shows the count.
class PopEventLabel : public engine::ComponentOf<PopEventLabel>, public engine::IAnimationEventReceiver {
public:
    engine::Ref<ui::Text> label;
    std::string prefix = "Animation event #";

    template <class V>
    void Fields(V& v) {
        v("label", label);
        v("prefix", prefix);
    }
    int count() const { return count_; }
    void OnAnimationEvent(const engine::AnimationEvent& event) override;

private:
    int count_ = 0;
};

// Wires the screen's controls to what they drive.
class ShowcaseController : public engine::ComponentOf<ShowcaseController> {
public:
    engine::Ref<ui::Button> sparkleButton;
    engine::Ref<ui::Button> animateButton;
    engine::Ref<ui::Slider> speedSlider;
    engine::Ref<ui::Text> speedLabel;
    engine::Ref<engine::ParticleSystem> burst;
    engine::Ref<engine::Animator> labelAnimator;
    engine::Ref<Spinner> gemSpinner;

    template <class V>
    void Fields(V& v) {
        v("sparkleButton", sparkleButton);
        v("animateButton", animateButton);
        v("speedSlider", speedSlider);
        v("speedLabel", speedLabel);
        v("burst", burst);
        v("labelAnimator", labelAnimator);
        v("gemSpinner", gemSpinner);
    }

    void Start() override;
    void OnDestroy() override;

private:
    void ShowSpeed(float degreesPerSecond);
    int sparkleId_ = 0, animateId_ = 0, sliderId_ = 0;
};

}  // namespace content
