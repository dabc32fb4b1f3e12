// Animation clips: curves of values over time, each bound to a property of an
// object found by a path relative to the animated object, and named events
// at clip times.
#pragma once

#include <string>
#include <vector>

namespace engine {

enum class AnimatedProperty {
    // Transform
    LocalPositionX, LocalPositionY, LocalPositionZ,
    LocalEulerX, LocalEulerY, LocalEulerZ,  // degrees; axes without a curve keep their value
    LocalScaleX, LocalScaleY, LocalScaleZ,
    // GameObject: active above 0.5 (step)
    Active,
    // ui::Graphic::color
    ColorR, ColorG, ColorB, ColorA,
    // ui::Image::fillAmount
    FillAmount,
    // ui::CanvasGroup::alpha
    CanvasGroupAlpha,
    // ui::RectTransform
    AnchoredPositionX, AnchoredPositionY, SizeDeltaX, SizeDeltaY,
};

struct Keyframe {
    float time = 0;   // seconds from the clip start
    float value = 0;
};

// Piecewise-linear curve (or stepped: each key holds until the next).
struct AnimationCurve {
    std::vector<Keyframe> keys;  // ascending time
    bool stepped = false;

    // Value at `time`: the first key's value before it, the last key's after.
    float Evaluate(float time) const;
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float value);
};

// One curve bound to a property of the object at `path` ("" = the animated
// object itself, "a/b" = its child a's child b).
struct CurveBinding {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPositionX;
    AnimationCurve curve;
};

// A named call at a clip time, delivered to the animated object's
// components (see IAnimationEventReceiver in animator.h).
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

struct AnimationClip {
    std::string name;
    float length = 1;   // seconds; 0 or less: the last key's time
    bool loop = false;
    std::vector<CurveBinding> curves;
    std::vector<AnimationEvent> events;

    float duration() const;
    // Adds a curve; chains for builders.
    AnimationClip& Add(std::string path, AnimatedProperty property, AnimationCurve curve);
    AnimationClip& AddEvent(float time, std::string functionName);
};

}  // namespace engine
