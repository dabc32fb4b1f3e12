#include "content/release_game/animations.h"

#include <cmath>

#include "platform/animation_clip.h"

namespace content::release_game {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::AnimatorController;
using engine::AnimatorParameterType;

namespace {

AnimationCurve Keys(std::initializer_list<std::pair<float, float>> keys, bool stepped = false) {
    AnimationCurve c;
    for (auto [t, v] : keys) c.keys.push_back({t, v});
    c.stepped = stepped;
    return c;
}

std::shared_ptr<AnimationClip> Clip(const char* name, float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->loop = loop;
    return clip;
}

ControllerPtr Controller(const char* name, std::initializer_list<const char*> triggers) {
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    for (const char* t : triggers) c->AddParameter(t, AnimatorParameterType::Trigger);
    return c;
}

// Back to `to` once `from` has played through.
void ExitTo(AnimatorController& c, const char* from, const char* to) {
    auto& t = c.AddTransition(from, to);
    t.hasExitTime = true;
    t.exitTime = 1.0f;
}

// A curve that eases from a to b over [t0, t1] with a few in-between keys.
AnimationCurve Ease(float t0, float a, float t1, float b, int steps = 6) {
    AnimationCurve c;
    for (int i = 0; i <= steps; ++i) {
        const float s = static_cast<float>(i) / static_cast<float>(steps);
        const float e = s * s * (3 - 2 * s);
        c.keys.push_back({t0 + (t1 - t0) * s, a + (b - a) * e});
    }
    return c;
}

}  // namespace

ControllerPtr CameraRigController() {
    auto c = Controller("CameraRig", {"Hold", "Shake", "ZoomIn", "ZoomOut"});
    auto shake = Clip("Shake", 0.36f, false);
    shake->Add("", AnimatedProperty::LocalPositionX, Keys({{0, 0}, {0.06f, 0.07f}, {0.12f, -0.06f}, {0.2f, 0.04f}, {0.28f, -0.02f}, {0.36f, 0}}));
    shake->Add("", AnimatedProperty::LocalPositionY, Keys({{0, 0}, {0.08f, -0.04f}, {0.16f, 0.03f}, {0.26f, -0.015f}, {0.36f, 0}}));
    // The melting step: "ZoomIn" leans up to the furnace, "ZoomOut" comes
    // back down to the mold.
    auto zoomIn = Clip("ZoomIn", 0.8f, false);
    zoomIn->Add("", AnimatedProperty::LocalPositionY, Ease(0, 0, 0.8f, 0.45f));
    auto zoomOut = Clip("ZoomOut", 0.8f, false);
    zoomOut->Add("", AnimatedProperty::LocalPositionY, Ease(0, 0.45f, 0.8f, 0));
    c->AddState("Hold");
    c->AddState("Shake", shake);
    c->AddState("ZoomIn", zoomIn);
    c->AddState("ZoomedIn");
    c->AddState("ZoomOut", zoomOut);
    c->defaultState = "Hold";
    c->AddTriggerTransition("Shake", "Shake");
    c->AddTriggerTransition("Hold", "Hold");
    c->AddTriggerTransition("ZoomIn", "ZoomIn");
    c->AddTriggerTransition("ZoomOut", "ZoomOut");
    ExitTo(*c, "Shake", "Hold");
    ExitTo(*c, "ZoomIn", "ZoomedIn");
    ExitTo(*c, "ZoomOut", "Hold");
    return c;
}

ControllerPtr StoneContainerController(float hoverY, float seatY) {
    auto c = Controller("StoneContainer", {"Connect", "Rotate"});
    auto connect = Clip("Connect", 0.7f, false);
    connect->Add("StoneSpawn", AnimatedProperty::LocalPositionY,
                 Keys({{0, hoverY}, {0.15f, hoverY + 0.12f}, {0.45f, seatY - 0.04f}, {0.55f, seatY + 0.02f}, {0.7f, seatY}}));
    connect->AddEvent(0.5f, "OnObjectsConnected");
    auto rotate = Clip("Rotate", 6.0f, true);
    rotate->Add("", AnimatedProperty::LocalEulerY, Keys({{0, 0}, {6.0f, 360}}));
    c->AddState("Idle");
    c->AddState("Connect", connect);
    c->AddState("Connected");
    c->AddState("Rotate", rotate);
    c->defaultState = "Idle";
    c->AddTriggerTransition("Connect", "Connect");
    c->AddTriggerTransition("Rotate", "Rotate");
    ExitTo(*c, "Connect", "Connected");
    return c;
}

ControllerPtr PulseController() {
    auto c = Controller("Pulse", {"Pulse"});
    auto pulse = Clip("Pulse", 0.9f, true);
    const auto curve = Keys({{0, 1}, {0.45f, 1.08f}, {0.9f, 1}});
    pulse->Add("", AnimatedProperty::LocalScaleX, curve);
    pulse->Add("", AnimatedProperty::LocalScaleY, curve);
    c->AddState("Idle");
    c->AddState("Pulse", pulse);
    c->defaultState = "Idle";
    c->AddTriggerTransition("Pulse", "Pulse")
        .canTransitionToSelf = false;  // a second "Pulse" keeps the beat going
    return c;
}

ControllerPtr GreatTextController() {
    auto c = Controller("GreatText", {"ShowText"});
    auto show = Clip("ShowText", 1.1f, false);
    const auto pop = Keys({{0, 0.3f}, {0.18f, 1.18f}, {0.3f, 1.0f}, {1.1f, 1.05f}});
    show->Add("", AnimatedProperty::LocalScaleX, pop);
    show->Add("", AnimatedProperty::LocalScaleY, pop);
    show->Add("", AnimatedProperty::CanvasGroupAlpha, Keys({{0, 1}, {0.8f, 1}, {1.1f, 0}}));
    show->AddEvent(1.1f, "OnAnimationEnd");
    c->AddState("Hidden");
    c->AddState("ShowText", show);
    c->defaultState = "Hidden";
    c->AddTriggerTransition("ShowText", "ShowText");
    ExitTo(*c, "ShowText", "Hidden");
    return c;
}

ControllerPtr NewMoneyController() {
    auto c = Controller("NewMoney", {"ShowNewValue"});
    auto pop = Clip("ShowNewValue", 0.9f, false);
    pop->Add("", AnimatedProperty::AnchoredPositionY, Keys({{0, 36}, {0.9f, 76}}));
    pop->Add("", AnimatedProperty::CanvasGroupAlpha, Keys({{0, 0}, {0.1f, 1}, {0.6f, 1}, {0.9f, 0}}));
    c->AddState("Hidden");
    c->AddState("ShowNewValue", pop);
    c->defaultState = "Hidden";
    c->AddTriggerTransition("ShowNewValue", "ShowNewValue");
    ExitTo(*c, "ShowNewValue", "Hidden");
    return c;
}

ControllerPtr CoinFlightController(float seconds) {
    auto c = Controller("CoinFlight", {"Fly"});
    // The coin pops out of the fireworks into the heap...
    auto heap = Clip("Heap", 0.25f, false);
    for (AnimatedProperty p : {AnimatedProperty::LocalScaleX, AnimatedProperty::LocalScaleY})
        heap->Add("Coin", p, Keys({{0, 0}, {0.15f, 1.2f}, {0.25f, 1}}));
    // ...and on "Fly" swells as it lifts off and shrinks into the counter.
    auto fly = Clip("Fly", seconds, false);
    for (AnimatedProperty p : {AnimatedProperty::LocalScaleX, AnimatedProperty::LocalScaleY})
        fly->Add("Coin", p, Keys({{0, 1}, {seconds * 0.2f, 1.15f}, {seconds, 0.7f}}));
    fly->AddEvent(0, "OnFlightStart");
    fly->AddEvent(seconds, "OnFlightEnd");
    c->AddState("Heap", heap);
    c->AddState("Fly", fly);
    c->defaultState = "Heap";
    c->AddTriggerTransition("Fly", "Fly");
    return c;
}

ControllerPtr CharacterWalkController(float fromX, float toX, float seconds) {
    auto c = Controller("CharacterWalk", {"Walk"});
    auto wait = Clip("Waiting", 1.0f, true);
    wait->Add("", AnimatedProperty::LocalPositionX, AnimationCurve::Constant(fromX));
    auto walk = Clip("Walk", seconds, false);
    walk->Add("", AnimatedProperty::LocalPositionX, Ease(0, fromX, seconds, toX, 10));
    walk->AddEvent(seconds, "OnWalkFinished");
    c->AddState("Waiting", wait);
    c->AddState("Walk", walk);
    c->AddState("Arrived");
    c->defaultState = "Waiting";
    c->AddTriggerTransition("Walk", "Walk");
    ExitTo(*c, "Walk", "Arrived");
    return c;
}

ControllerPtr ClientController(float headY) {
    auto c = Controller("Client", {"Walk", "Idle", "Good", "Bad"});
    auto faces = [](AnimationClip& clip, float neutral, float happy, float sad) {
        clip.Add("Head/Face", AnimatedProperty::Active, AnimationCurve::Constant(neutral));
        clip.Add("Head/FaceHappy", AnimatedProperty::Active, AnimationCurve::Constant(happy));
        clip.Add("Head/FaceSad", AnimatedProperty::Active, AnimationCurve::Constant(sad));
    };
    auto idle = Clip("Idle", 2.4f, true);
    idle->Add("Body", AnimatedProperty::LocalScaleY, Keys({{0, 1}, {1.2f, 1.018f}, {2.4f, 1}}));
    idle->Add("Head", AnimatedProperty::LocalPositionY, Keys({{0, headY}, {1.2f, headY + 0.025f}, {2.4f, headY}}));
    idle->Add("", AnimatedProperty::LocalPositionY, AnimationCurve::Constant(0));
    idle->Add("", AnimatedProperty::LocalEulerZ, AnimationCurve::Constant(0));
    faces(*idle, 1, 0, 0);

    auto walk = Clip("Walk", 0.5f, true);
    walk->Add("", AnimatedProperty::LocalPositionY, Keys({{0, 0}, {0.125f, 0.07f}, {0.25f, 0}, {0.375f, 0.07f}, {0.5f, 0}}));
    walk->Add("", AnimatedProperty::LocalEulerZ, Keys({{0, 2.5f}, {0.25f, -2.5f}, {0.5f, 2.5f}}));
    faces(*walk, 1, 0, 0);

    auto good = Clip("Good", 1.2f, false);
    good->Add("", AnimatedProperty::LocalPositionY, Keys({{0, 0}, {0.2f, 0.32f}, {0.4f, 0}, {0.6f, 0.22f}, {0.8f, 0}, {1.2f, 0}}));
    good->Add("Head", AnimatedProperty::LocalEulerZ, Keys({{0, 0}, {0.4f, 6}, {0.8f, -6}, {1.2f, 0}}));
    faces(*good, 0, 1, 0);
    auto happy = Clip("Happy", 1.6f, true);
    happy->Add("", AnimatedProperty::LocalEulerZ, Keys({{0, 2}, {0.8f, -2}, {1.6f, 2}}));
    faces(*happy, 0, 1, 0);

    auto bad = Clip("Bad", 1.2f, false);
    bad->Add("Head", AnimatedProperty::LocalEulerZ, Keys({{0, 0}, {0.15f, 9}, {0.3f, -9}, {0.45f, 9}, {0.6f, -9}, {0.8f, 0}, {1.2f, 0}}));
    bad->Add("", AnimatedProperty::LocalPositionY, Keys({{0, 0}, {0.8f, -0.06f}, {1.2f, -0.06f}}));
    faces(*bad, 0, 0, 1);
    auto sulk = Clip("Sulk", 2.0f, true);
    sulk->Add("Head", AnimatedProperty::LocalEulerZ, Keys({{0, -3}, {1.0f, -5}, {2.0f, -3}}));
    faces(*sulk, 0, 0, 1);

    c->AddState("Idle", idle);
    c->AddState("Walk", walk);
    c->AddState("Good", good);
    c->AddState("Happy", happy);
    c->AddState("Bad", bad);
    c->AddState("Sulk", sulk);
    c->defaultState = "Idle";
    for (const char* t : {"Walk", "Idle", "Good", "Bad"}) c->AddTriggerTransition(t, t);
    ExitTo(*c, "Good", "Happy");
    ExitTo(*c, "Bad", "Sulk");
    return c;
}

ControllerPtr HandSwipeController(engine::Vector2 from, engine::Vector2 to, float seconds) {
    auto c = Controller("HandSwipe", {});
    auto clip = Clip("Swipe", seconds, true);
    const float move = seconds * 0.6f;
    clip->Add("", AnimatedProperty::AnchoredPositionX, Keys({{0, from.x}, {move, to.x}, {seconds, to.x}}));
    clip->Add("", AnimatedProperty::AnchoredPositionY, Keys({{0, from.y}, {move, to.y}, {seconds, to.y}}));
    clip->Add("", AnimatedProperty::ColorA, Keys({{0, 0}, {0.12f * seconds, 1}, {move, 1}, {seconds, 0}}));
    c->AddState("Swipe", clip);
    return c;
}

ControllerPtr HandRubController(engine::Vector2 centre, float radius, float seconds) {
    auto c = Controller("HandRub", {});
    auto clip = Clip("Rub", seconds, true);
    AnimationCurve x, y;
    for (int i = 0; i <= 16; ++i) {
        const float t = seconds * static_cast<float>(i) / 16.0f;
        const float a = 6.2831853f * 2 * static_cast<float>(i) / 16.0f;
        x.keys.push_back({t, centre.x + radius * std::cos(a)});
        y.keys.push_back({t, centre.y + radius * 0.6f * std::sin(a)});
    }
    clip->Add("", AnimatedProperty::AnchoredPositionX, x);
    clip->Add("", AnimatedProperty::AnchoredPositionY, y);
    c->AddState("Rub", clip);
    return c;
}

ControllerPtr SwayController(float degrees, float seconds) {
    auto c = Controller("Sway", {});
    auto clip = Clip("Sway", seconds, true);
    clip->Add("", AnimatedProperty::LocalEulerY, Ease(0, -degrees, seconds * 0.5f, degrees, 8));
    clip->curves.back().curve.keys.push_back({seconds * 0.75f, 0});
    clip->curves.back().curve.keys.push_back({seconds, -degrees});
    c->AddState("Sway", clip);
    return c;
}

ControllerPtr BreatheController(float amount, float seconds) {
    auto c = Controller("Breathe", {});
    auto clip = Clip("Breathe", seconds, true);
    const auto curve = Keys({{0, 1}, {seconds * 0.5f, 1 + amount}, {seconds, 1}});
    clip->Add("", AnimatedProperty::LocalScaleX, curve);
    clip->Add("", AnimatedProperty::LocalScaleY, curve);
    c->AddState("Breathe", clip);
    return c;
}

ControllerPtr SparksController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Sparks";
    controller->AddState("Idle");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Grinding_Anim";
    clip->length = 0.4f;
    clip->loop = true;
    clip->Add("", engine::AnimatedProperty::LocalScaleX, AnimationCurve::Linear(0, 1, 0.4f, 1.2f));
    controller->AddState("Grinding_Anim", clip);
    controller->defaultState = "Idle";
    return controller;
}

}  // namespace content::release_game

namespace content::release_game {

ControllerPtr KeyFlyController(engine::Vector3 from, engine::Vector3 to, float seconds) {
    auto c = Controller("KeyFly", {"FlyToHUD"});
    // Lying on the table the key turns slowly and bobs a little.
    auto lying = Clip("Lying", 3.0f, true);
    lying->Add("", AnimatedProperty::LocalEulerY, Keys({{0, -25}, {1.5f, 25}, {3.0f, -25}}));
    lying->Add("", AnimatedProperty::LocalPositionY, Keys({{0, from.y}, {1.5f, from.y + 0.06f}, {3.0f, from.y}}));
    // Hit, it jumps up, then shoots to the counter, shrinking as it goes.
    auto fly = Clip("FlyToHUD", seconds, false);
    const float lift = seconds * 0.25f;
    fly->Add("", AnimatedProperty::LocalPositionX, Keys({{0, from.x}, {lift, from.x}, {seconds, to.x}}));
    fly->Add("", AnimatedProperty::LocalPositionY, Keys({{0, from.y}, {lift, from.y + 0.35f}, {seconds, to.y}}));
    fly->Add("", AnimatedProperty::LocalPositionZ, Keys({{0, from.z}, {lift, from.z}, {seconds, to.z}}));
    fly->Add("", AnimatedProperty::LocalEulerY, Keys({{0, 0}, {seconds, 720}}));
    for (AnimatedProperty p : {AnimatedProperty::LocalScaleX, AnimatedProperty::LocalScaleY, AnimatedProperty::LocalScaleZ})
        fly->Add("", p, Keys({{0, 1}, {lift, 1.3f}, {seconds, 0.35f}}));
    fly->AddEvent(seconds, "OnKeyReachedHUD");
    c->AddState("Lying", lying);
    c->AddState("FlyToHUD", fly);
    c->AddState("Arrived");
    c->defaultState = "Lying";
    c->AddTriggerTransition("FlyToHUD", "FlyToHUD");
    ExitTo(*c, "FlyToHUD", "Arrived");
    return c;
}

ControllerPtr PoofController(float seconds) {
    auto c = Controller("Poof", {});
    auto poof = Clip("Poof", seconds, false);
    for (AnimatedProperty p : {AnimatedProperty::LocalScaleX, AnimatedProperty::LocalScaleY})
        poof->Add("", p, Keys({{0, 0.3f}, {seconds * 0.4f, 1.25f}, {seconds, 1.5f}}));
    poof->Add("", AnimatedProperty::ColorA, Keys({{0, 1}, {seconds * 0.5f, 1}, {seconds, 0}}));
    poof->Add("", AnimatedProperty::LocalEulerZ, Keys({{0, 0}, {seconds, 60}}));
    poof->AddEvent(seconds, "OnPoofAnimationEnd");
    c->AddState("Poof", poof);
    c->AddState("Done");
    c->defaultState = "Poof";
    ExitTo(*c, "Poof", "Done");
    return c;
}

}  // namespace content::release_game

namespace content::release_game {

ControllerPtr DecorInsertController(float hoverY, float hoverScale, float seatScale) {
    auto c = Controller("DecorInsert", {"Start", "Connect", "ZoomOut"});
    for (const char* p : {"Stones", "Slot", "DecorType"}) c->AddParameter(p, AnimatorParameterType::Int);
    const char* decoration = "Stage/DecorationContainer";
    const char* stone = "Stage/StoneAnchor/StoneContainer";
    auto hold = [&](AnimationClip& clip, float decorScale, float stoneY, float stoneScale) {
        clip.Add(decoration, AnimatedProperty::LocalEulerY, AnimationCurve::Constant(0));
        for (AnimatedProperty p : {AnimatedProperty::LocalScaleX, AnimatedProperty::LocalScaleY, AnimatedProperty::LocalScaleZ}) {
            clip.Add(decoration, p, AnimationCurve::Constant(decorScale));
            clip.Add(stone, p, AnimationCurve::Constant(stoneScale));
        }
        clip.Add(stone, AnimatedProperty::LocalPositionY, AnimationCurve::Constant(stoneY));
    };
    // The decoration turns in from behind, growing, with the stone waiting
    // over its slot; then the swipe is watched for.
    auto start = Clip("Start", 0.9f, false);
    start->Add(decoration, AnimatedProperty::LocalEulerY, Ease(0, 180, 0.9f, 0));
    for (AnimatedProperty p : {AnimatedProperty::LocalScaleX, AnimatedProperty::LocalScaleY, AnimatedProperty::LocalScaleZ}) {
        start->Add(decoration, p, Ease(0, 0.4f, 0.9f, 1));
        start->Add(stone, p, AnimationCurve::Constant(hoverScale));
    }
    start->Add(stone, AnimatedProperty::LocalPositionY, AnimationCurve::Constant(hoverY));
    start->AddEvent(0.9f, "OnDecorInitialRotationEnd");
    auto waiting = Clip("Waiting", 1.0f, true);
    hold(*waiting, 1, hoverY, hoverScale);
    // The stone drops into its slot, shrinking to the slot's size.
    auto connect = Clip("Connect", 0.6f, false);
    connect->Add(stone, AnimatedProperty::LocalPositionY, Keys({{0, hoverY}, {0.15f, hoverY + 0.15f}, {0.5f, -0.03f}, {0.6f, 0}}));
    for (AnimatedProperty p : {AnimatedProperty::LocalScaleX, AnimatedProperty::LocalScaleY, AnimatedProperty::LocalScaleZ})
        connect->Add(stone, p, Keys({{0, hoverScale}, {0.5f, seatScale}, {0.6f, seatScale}}));
    connect->AddEvent(0.6f, "OnDecorAndStoneConnected");
    auto connected = Clip("Connected", 1.0f, true);
    hold(*connected, 1, 0, seatScale);
    // A little bounce of the finished piece.
    auto zoom = Clip("ZoomOut", 0.5f, false);
    for (AnimatedProperty p : {AnimatedProperty::LocalScaleX, AnimatedProperty::LocalScaleY, AnimatedProperty::LocalScaleZ})
        zoom->Add(decoration, p, Keys({{0, 1}, {0.2f, 1.08f}, {0.5f, 1}}));
    c->AddState("Idle");
    c->AddState("Start", start);
    c->AddState("Waiting", waiting);
    c->AddState("Connect", connect);
    c->AddState("Connected", connected);
    c->AddState("ZoomOut", zoom);
    c->defaultState = "Idle";
    c->AddTriggerTransition("Start", "Start");
    c->AddTriggerTransition("Connect", "Connect");
    c->AddTriggerTransition("ZoomOut", "ZoomOut");
    ExitTo(*c, "Start", "Waiting");
    ExitTo(*c, "Connect", "Connected");
    ExitTo(*c, "ZoomOut", "Connected");
    return c;
}

}  // namespace content::release_game
