/*
 * Connects names used in the showcase's scene file to C++ types and to generators that build
 * textures, meshes and an animator controller. Each generator reads its arguments by name and
 * hands them to a Make function or to PopController. Need reads an argument the file has to give,
 * while Get supplies a default.
 */
#include "content/showcase/scene_types.h"

#include "content/showcase/shapes.h"
#include "content/showcase/showcase_behaviours.h"
#include "content/showcase/textures.h"
#include "platform/animator_controller.h"

namespace content {

namespace {

std::shared_ptr<engine::AnimatorController> PopController() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "Pop";
    clip->length = 0.45f;
    auto bounce = [] {
        engine::AnimationCurve c;
        // Starts and ends at scale 1 with a peak of 1.3 at 0.15 s, so entering and leaving the
        // state causes no jump.
        c.keys = {{0.0f, 1.0f}, {0.15f, 1.3f}, {0.45f, 1.0f}};
        return c;
    };
    clip->Add("", engine::AnimatedProperty::LocalScaleX, bounce());
    clip->Add("", engine::AnimatedProperty::LocalScaleY, bounce());
    // Fires at 0.3 s, halfway through the shrink from the peak back to normal size.
    clip->AddEvent(0.3f, "OnPopEvent");
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "EventLabel";
    controller->AddParameter("Pop", engine::AnimatorParameterType::Trigger);
    controller->AddState("Idle");
    controller->AddState("Pop", clip);
    controller->defaultState = "Idle";
    controller->AddTriggerTransition("Pop", "Pop");
    // Exit time 1 lets the whole 0.45 s clip play before the label returns to Idle, ready for the
    // next trigger.
    auto& back = controller->AddTransition("Pop", "Idle");
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    return controller;
}

}  // namespace

void RegisterShowcaseSceneTypes(engine::SceneRegistry& r) {
    using engine::GeneratorArgs;
    // RegisterTypes in showcase.cpp runs both when the screen is registered and when it is built,
    // so repeat calls must stop here.
    if (!r.FirstTime("showcase")) return;
    r.AddComponentType<Spinner>("Spinner");
    r.AddComponentType<Orbiter>("Orbiter");
    r.AddComponentType<PopEventLabel>("PopEventLabel");
    r.AddComponentType<ShowcaseController>("ShowcaseController");
    // Guarded by a key of its own, so it doesn't matter if another screen registered these first.
    RegisterSharedSceneTypes(r);

    r.AddGenerator<engine::Texture2D>("gradient_texture", [](GeneratorArgs& a) {
        return MakeGradientTexture(a.Need<engine::Color>("top"), a.Need<engine::Color>("bottom"),
                                   a.Get<int>("height", 128));
    });
    r.AddGenerator<engine::Texture2D>("soft_dot_texture",
                                      [](GeneratorArgs& a) { return MakeSoftDotTexture(a.Need<int>("size")); });
    r.AddGenerator<engine::Sprite>("rounded_rect_sprite", [](GeneratorArgs& a) {
        return MakeRoundedRectSprite(a.Need<int>("size"), a.Need<int>("radius"), a.Get<float>("pixelsPerUnit", 100.0f));
    });
    r.AddGenerator<engine::Mesh>("quad_mesh", [](GeneratorArgs& a) {
        return MakeQuadMesh(a.Need<float>("width"), a.Need<float>("height"));
    });
    // The 64 repeats the default in shapes.h, which never applies here because segments is always
    // passed. Change both together; the torus defaults work the same way.
    r.AddGenerator<engine::Mesh>("table_mesh", [](GeneratorArgs& a) {
        return MakeTableMesh(a.Need<float>("radius"), a.Need<float>("thickness"), a.Get<int>("segments", 64));
    });
    // RoundContour raises fewer than 3 sides to 3, and the proportions are GemCut's defaults.
    r.AddGenerator<engine::Mesh>("round_gem_mesh", [](GeneratorArgs& a) {
        return MakeGemMesh(RoundContour(a.Need<int>("sides"), a.Need<float>("radius")));
    });
    r.AddGenerator<engine::Mesh>("torus_mesh", [](GeneratorArgs& a) {
        return MakeTorusMesh(a.Need<float>("majorRadius"), a.Need<float>("minorRadius"), a.Get<int>("majorSegments", 64),
                             a.Get<int>("minorSegments", 24));
    });
    r.AddGenerator<engine::AnimatorController>("pop_controller", [](GeneratorArgs&) { return PopController(); });
}

}  // namespace content
