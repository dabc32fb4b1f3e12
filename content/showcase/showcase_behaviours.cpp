/*
 * Moves the showcase's objects each frame and ties its controls to them. The gem's speed lives in
 * Spinner: the controller copies it into the slider at start, and later slider changes write it
 * back for the next Update to use. The Animate button only sets a trigger; the label's count rises
 * when the animation's event reaches PopEventLabel.
 */
#include "content/showcase/showcase_behaviours.h"

#include <cmath>
#include <cstdio>

#include "platform/engine.h"

namespace content {

using engine::Quaternion;
using engine::Vector3;

void Spinner::Update() {
    // The step is multiplied on the right, so it turns about the object's own y axis; on the left
    // it would turn about the parent's.
    transform().localRotation =
        transform().localRotation * Quaternion::AngleAxis(degreesPerSecond * engine().deltaTime(), Vector3::up());
}

void Orbiter::Update() {
    // Wrapping keeps the angle small, so float precision holds over a long run: 350 plus a step of
    // 12 becomes 2.
    angleDegrees = std::fmod(angleDegrees + degreesPerSecond * engine().deltaTime(), 360.0f);
    const float a = angleDegrees * engine::Deg2Rad;
    const Vector3 flat{std::cos(a) * radius, 0, std::sin(a) * radius};
    transform().SetPosition(centre + Quaternion::AngleAxis(tiltDegrees, Vector3::right()) * flat);
}

void PopEventLabel::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.functionName != "OnPopEvent") return;
    ++count_;
    if (ui::Text* text = label.get()) text->text = prefix + std::to_string(count_);
}

void ShowcaseController::Start() {
    if (auto* b = sparkleButton.get())
        sparkleId_ = b->onClick.Subscribe([this] {
            if (auto* ps = burst.get()) ps->Play();
        });
    if (auto* b = animateButton.get())
        animateId_ = b->onClick.Subscribe([this] {
            if (auto* a = labelAnimator.get()) a->SetTrigger("Pop");
        });
    if (auto* s = speedSlider.get()) {
        sliderId_ = s->onValueChanged.Subscribe([this](float v) {
            if (auto* spin = gemSpinner.get()) spin->degreesPerSecond = v;
            ShowSpeed(v);
        });
        // The slider takes the gem's speed without notifying, so the listener above does not run
        // and the label must be filled by hand.
        if (auto* spin = gemSpinner.get()) s->SetValueWithoutNotify(spin->degreesPerSecond);
        ShowSpeed(s->value());
    }
}

void ShowcaseController::ShowSpeed(float degreesPerSecond) {
    if (auto* label = speedLabel.get()) {
        char text[64];
        std::snprintf(text, sizeof text, "Spin speed: %d\xC2\xB0/s", static_cast<int>(std::lround(degreesPerSecond)));
        label->text = text;
    }
}

// The listeners capture `this`, so they must not outlive the controller.
void ShowcaseController::OnDestroy() {
    if (auto* b = sparkleButton.get()) b->onClick.Unsubscribe(sparkleId_);
    if (auto* b = animateButton.get()) b->onClick.Unsubscribe(animateId_);
    if (auto* s = speedSlider.get()) s->onValueChanged.Unsubscribe(sliderId_);
}

}  // namespace content
