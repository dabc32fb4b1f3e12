// [SECTION] scene: camera, lights, table, gem, ring, effects
// [SECTION] interface: titles, panel, slider, buttons, animated label
#include "content/showcase/showcase.h"

#include "content/showcase/shapes.h"
#include "content/showcase/showcase_behaviours.h"
#include "content/showcase/textures.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/light.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/particles.h"
#include "platform/sprite_renderer.h"
#include "platform/trail.h"
#include "platform/ui.h"

namespace content {

using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// Palette of the screen.
constexpr Color kBackground{0.99f, 0.90f, 0.86f};
constexpr Color kWallTop{0.90f, 0.90f, 0.98f};
constexpr Color kWallBottom{0.99f, 0.90f, 0.86f};
constexpr Color kInk{0.22f, 0.16f, 0.30f};
constexpr Color kInkSoft{0.45f, 0.32f, 0.52f};
constexpr Color kPink{0.96f, 0.42f, 0.58f};
constexpr Color kTeal{0.22f, 0.68f, 0.74f};
constexpr Color kGold{1.0f, 0.78f, 0.32f};
constexpr Color kGemBlue{0.22f, 0.48f, 1.0f};

const Vector3 kGemCentre{0, 1.15f, 0};
const Vector3 kRingAt{1.1f, 0.55f, 0.55f};
const Vector3 kBandAt{-1.25f, 0.075f, 0.1f};

// ---- [SECTION] scene: camera, lights, table, gem, ring, effects ----

GameObject& MeshObject(Engine& e, const char* name, std::shared_ptr<engine::Mesh> mesh, engine::MaterialPtr material,
                       engine::Transform* parent = nullptr) {
    GameObject& o = e.CreateObject(name, parent);
    o.AddComponent<engine::MeshFilter>(std::move(mesh));
    o.AddComponent<engine::MeshRenderer>(std::move(material));
    return o;
}

void BuildCamera(Engine& e) {
    GameObject& cam = e.CreateObject("Main Camera");
    cam.tag = engine::Camera::MainCameraTag;
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.fieldOfView = 30.0f;
    camera.nearClipPlane = 0.3f;
    camera.farClipPlane = 60.0f;
    camera.clearColor = kBackground;
    cam.transform().localPosition = {0, 4.3f, -9.6f};
    cam.transform().LookAt(Vector3{0, 0.35f, 0});
}

void BuildLights(Engine& e) {
    GameObject& key = e.CreateObject("Key Light");
    auto& keyLight = key.AddComponent<engine::Light>();
    keyLight.color = {1.0f, 0.97f, 0.92f};
    keyLight.intensity = 0.8f;
    key.transform().SetForward(Vector3{0.5f, -0.75f, 0.45f});

    GameObject& fill = e.CreateObject("Fill Light");
    auto& fillLight = fill.AddComponent<engine::Light>();
    fillLight.color = {0.80f, 0.86f, 1.0f};
    fillLight.intensity = 0.3f;
    fill.transform().SetForward(Vector3{-0.7f, -0.25f, 0.45f});

    auto& settings = e.GetService<engine::RenderSettings>();
    settings.ambientSky = {0.50f, 0.52f, 0.58f};
    settings.ambientGround = {0.38f, 0.34f, 0.32f};
}

void BuildRoom(Engine& e) {
    auto wall = engine::MakeMaterial("Wall", engine::ShaderKind::Unlit, Color::white());
    wall->mainTexture = MakeGradientTexture(kWallTop, kWallBottom);
    GameObject& back = MeshObject(e, "Back Wall", MakeQuadMesh(30, 18), wall);
    back.transform().localPosition = {0, 4.0f, 8.0f};

    auto wood = engine::MakeMaterial("Wood", engine::ShaderKind::Lit, Color::white());
    wood->mainTexture = MakeWoodTexture(256);
    wood->SetFloat(engine::MaterialProperty::Glossiness, 0.0f);  // matte: no highlight work on most of the screen
    GameObject& table = MeshObject(e, "Table", MakeTableMesh(5.0f, 0.3f), wood);
    table.transform().localPosition = {0, 0, 0.8f};

    // Soft contact shadows under the gem and the ring.
    auto dot = engine::MakeSprite(MakeSoftDotTexture(64), "Shadow", 64.0f);
    auto shadow = [&](const char* name, Vector3 at, Vector3 scale, float alpha) {
        GameObject& s = e.CreateObject(name);
        auto& sprite = s.AddComponent<engine::SpriteRenderer>(dot);
        sprite.color = {0.25f, 0.15f, 0.1f, alpha};
        sprite.sortingOrder = -10;
        s.transform().localPosition = at;
        s.transform().localRotation = Quaternion::Euler(90, 0, 0);
        s.transform().localScale = scale;
    };
    shadow("Gem Shadow", {0, 0.01f, 0}, {1.8f, 1.8f, 1}, 0.32f);
    shadow("Ring Shadow", {kRingAt.x, 0.01f, kRingAt.z}, {1.3f, 0.7f, 1}, 0.3f);
    shadow("Band Shadow", {kBandAt.x, 0.01f, kBandAt.z}, {0.9f, 0.9f, 1}, 0.25f);
}

Spinner& BuildGem(Engine& e) {
    GameObject& pivot = e.CreateObject("Gem Pivot");
    pivot.transform().localPosition = kGemCentre;
    pivot.transform().localRotation = Quaternion::Euler(-14, 0, 0);
    auto gemMaterial = engine::MakeGemMaterial("Sapphire", kGemBlue);
    GameObject& gem = MeshObject(e, "Gem", MakeGemMesh(RoundContour(16, 0.82f)), gemMaterial, &pivot.transform());
    gem.transform().localPosition = {0, 0.12f, 0};
    return gem.AddComponent<Spinner>();
}

void BuildRings(Engine& e) {
    GameObject& ring = MeshObject(e, "Ring", MakeTorusMesh(0.46f, 0.1f), engine::MakeMetalMaterial(engine::MetalLook::GoldStandard));
    ring.transform().localPosition = kRingAt;
    ring.transform().localRotation = Quaternion::Euler(78, -35, 0);
    GameObject& band = MeshObject(e, "Rose Gold Band", MakeTorusMesh(0.34f, 0.075f),
                                  engine::MakeMetalMaterial(engine::MetalLook::GoldRose));
    band.transform().localPosition = kBandAt;
}

engine::ParticleSystem& BuildEffects(Engine& e) {
    // The burst of the "Sparkle" button.
    GameObject& burstObject = e.CreateObject("SparkleBurst");
    burstObject.transform().localPosition = kGemCentre;
    auto& burst = burstObject.AddComponent<engine::ParticleSystem>();
    burst.playOnAwake = false;
    burst.looping = false;
    burst.duration = 1.0f;
    burst.rateOverTime = 0;
    burst.bursts = {{0.0f, 70, 1, 0.1f}, {0.15f, 30, 1, 0.1f}};
    burst.shape = engine::ParticleShape::Sphere;
    burst.shapeRadius = 0.35f;
    burst.startSpeed = {1.6f, 3.6f};
    burst.startLifetime = {0.7f, 1.3f};
    burst.startSize = {0.08f, 0.18f};
    burst.randomStartColor = true;
    burst.startColor = kGold;
    burst.startColorMax = {1.0f, 0.55f, 0.75f};
    burst.colorOverLifetimeEnd = {1, 1, 1, 0};
    burst.sizeOverLifetimeEnd = 0.4f;
    burst.gravityModifier = 0.35f;
    burst.drag = 1.2f;
    burst.simulationSpace = engine::SimulationSpace::World;
    burst.sortingOrder = 5;

    // Glints that keep twinkling around the gem.
    GameObject& glintObject = e.CreateObject("Glints");
    glintObject.transform().localPosition = kGemCentre;
    auto& glints = glintObject.AddComponent<engine::ParticleSystem>();
    glints.rateOverTime = 6;
    glints.shape = engine::ParticleShape::Sphere;
    glints.shapeRadius = 0.8f;
    glints.startSpeed = {0.05f, 0.2f};
    glints.startLifetime = {0.8f, 1.4f};
    glints.startSize = {0.06f, 0.14f};
    glints.colorOverLifetimeStart = {1, 1, 1, 0.9f};
    glints.colorOverLifetimeEnd = {1, 1, 1, 0};
    glints.randomSeed = 7;
    auto additive = engine::MakeMaterial("Glint", engine::ShaderKind::Particle);
    additive->blend = engine::BlendMode::Additive;
    glints.material = additive;

    // A spark circling the gem, leaving a trail.
    GameObject& comet = e.CreateObject("Comet");
    auto& orbit = comet.AddComponent<Orbiter>();
    orbit.centre = kGemCentre;
    orbit.radius = 1.3f;
    orbit.degreesPerSecond = 110.0f;
    orbit.tiltDegrees = 16.0f;
    orbit.angleDegrees = 200.0f;  // a second later it passes in front of the gem
    auto& trail = comet.AddComponent<engine::TrailRenderer>();
    trail.time = 0.55f;
    trail.startWidth = 0.14f;
    trail.endWidth = 0.0f;
    trail.startColor = {0.95f, 0.35f, 0.85f, 1.0f};
    trail.endColor = {0.45f, 0.55f, 1.0f, 0.0f};
    trail.minVertexDistance = 0.03f;
    trail.sortingOrder = 4;
    auto& glow = comet.AddComponent<engine::SpriteRenderer>(engine::MakeSprite(MakeSoftDotTexture(64), "Glow", 180.0f));
    glow.color = {1.0f, 0.85f, 0.98f, 0.95f};
    glow.sortingOrder = 6;
    return burst;
}

// ---- [SECTION] interface: titles, panel, slider, buttons, animated label ----

ui::RectTransform& UiObject(Engine& e, const char* name, engine::Transform& parent) {
    GameObject& o = e.CreateObject(name, &parent);
    return o.AddComponent<ui::RectTransform>();
}

ui::Text& Label(Engine& e, const char* name, engine::Transform& parent, const char* text, int size, Color color,
                ui::FontStyle style = ui::FontStyle::Normal) {
    auto& rt = UiObject(e, name, parent);
    auto& label = rt.gameObject().AddComponent<ui::Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.fontStyle = style;
    label.alignment = ui::TextAnchor::MiddleCenter;
    label.horizontalOverflow = ui::HorizontalWrapMode::Overflow;
    label.raycastTarget = false;
    return label;
}

ui::Image& Panel(Engine& e, const char* name, engine::Transform& parent, const std::shared_ptr<engine::Sprite>& sprite,
                 Color color) {
    auto& rt = UiObject(e, name, parent);
    auto& image = rt.gameObject().AddComponent<ui::Image>();
    image.sprite = sprite;
    image.type = ui::Image::Type::Sliced;
    image.color = color;
    return image;
}

ui::Button& MakeButton(Engine& e, const char* name, engine::Transform& parent, const std::shared_ptr<engine::Sprite>& sprite,
                       Color color, const char* caption) {
    ui::Image& image = Panel(e, name, parent, sprite, color);
    auto& button = image.gameObject().AddComponent<ui::Button>();
    button.targetGraphic = &image;
    ui::Text& text = Label(e, "Label", image.transform(), caption, 40, Color::white(), ui::FontStyle::Bold);
    text.GetComponent<ui::RectTransform>()->Stretch();
    auto& shadow = text.gameObject().AddComponent<ui::Shadow>();
    shadow.effectColor = {0, 0, 0, 0.18f};
    shadow.effectDistance = {0, -2};
    return button;
}

std::shared_ptr<engine::AnimatorController> PopController() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "Pop";
    clip->length = 0.45f;
    auto bounce = [] {
        engine::AnimationCurve c;
        c.keys = {{0.0f, 1.0f}, {0.15f, 1.3f}, {0.45f, 1.0f}};
        return c;
    };
    clip->Add("", engine::AnimatedProperty::LocalScaleX, bounce());
    clip->Add("", engine::AnimatedProperty::LocalScaleY, bounce());
    clip->AddEvent(0.3f, "OnPopEvent");
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "EventLabel";
    controller->AddParameter("Pop", engine::AnimatorParameterType::Trigger);
    controller->AddState("Idle");
    controller->AddState("Pop", clip);
    controller->defaultState = "Idle";
    controller->AddTriggerTransition("Pop", "Pop");
    auto& back = controller->AddTransition("Pop", "Idle");
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    return controller;
}

void BuildInterface(Engine& e, engine::ParticleSystem& burst, Spinner& spinner) {
    GameObject& canvasObject = e.CreateObject("Canvas");
    canvasObject.layer = 5;  // "UI"
    canvasObject.AddComponent<ui::RectTransform>();
    canvasObject.AddComponent<ui::Canvas>();
    auto& scaler = canvasObject.AddComponent<ui::CanvasScaler>();
    scaler.uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {720, 1280};
    scaler.matchWidthOrHeight = 0.5f;
    canvasObject.AddComponent<ui::GraphicRaycaster>();
    engine::Transform& root = canvasObject.transform();

    auto rounded = MakeRoundedRectSprite(96, 36);
    auto pill = MakeRoundedRectSprite(48, 15);
    auto disc = MakeRoundedRectSprite(96, 48);

    ui::Text& title = Label(e, "Title", root, "Jewelry Workshop", 64, kInk, ui::FontStyle::Bold);
    title.GetComponent<ui::RectTransform>()->Place({0.5f, 1.0f}, {680, 90}, {0, -110});
    ui::Text& titleRu = Label(e, "TitleRu", root, "Ювелирная мастерская", 44, kInkSoft);
    titleRu.GetComponent<ui::RectTransform>()->Place({0.5f, 1.0f}, {680, 64}, {0, -185});

    ui::Image& panel = Panel(e, "Panel", root, rounded, {1, 1, 1, 0.9f});
    panel.raycastTarget = false;
    panel.GetComponent<ui::RectTransform>()->Place({0.5f, 0.0f}, {660, 400}, {0, 40}, {0.5f, 0.0f});
    engine::Transform& p = panel.transform();

    // Slider: a track, a gold fill and a round handle.
    ui::Text& speedLabel = Label(e, "SpeedLabel", p, "Spin speed", 34, kInk);
    speedLabel.GetComponent<ui::RectTransform>()->Place({0.5f, 1.0f}, {600, 50}, {0, -48});
    ui::Image& track = Panel(e, "SpeedSlider", p, pill, {0.88f, 0.86f, 0.92f});
    track.GetComponent<ui::RectTransform>()->Place({0.5f, 1.0f}, {560, 30}, {0, -108});
    auto& slider = track.gameObject().AddComponent<ui::Slider>();
    slider.minValue = 0;
    slider.maxValue = 180;
    ui::Image& fill = Panel(e, "Fill", track.transform(), pill, kGold);
    fill.raycastTarget = false;
    auto* fillRect = fill.GetComponent<ui::RectTransform>();
    fillRect->anchorMin = {0, 0};
    fillRect->anchorMax = {0.5f, 1};
    fillRect->sizeDelta = {0, 0};
    ui::Image& handle = Panel(e, "Handle", track.transform(), disc, Color::white());
    handle.type = ui::Image::Type::Simple;
    auto* handleRect = handle.GetComponent<ui::RectTransform>();
    handleRect->anchorMin = {0.5f, 0.5f};
    handleRect->anchorMax = {0.5f, 0.5f};
    handleRect->sizeDelta = {60, 30};  // the slider stretches it over the track's height
    auto& handleOutline = handle.gameObject().AddComponent<ui::Outline>();
    handleOutline.effectColor = {0.55f, 0.45f, 0.65f, 0.5f};
    handleOutline.effectDistance = {2, 2};
    slider.fillRect = fillRect;
    slider.handleRect = handleRect;
    slider.targetGraphic = &handle;

    ui::Button& sparkle = MakeButton(e, "SparkleButton", p, rounded, kPink, "Sparkle");
    sparkle.GetComponent<ui::RectTransform>()->Place({0.5f, 0.0f}, {280, 110}, {-150, 120}, {0.5f, 0.5f});
    ui::Button& animate = MakeButton(e, "AnimateButton", p, rounded, kTeal, "Animate");
    animate.GetComponent<ui::RectTransform>()->Place({0.5f, 0.0f}, {280, 110}, {150, 120}, {0.5f, 0.5f});

    ui::Text& eventLabel = Label(e, "EventLabel", p, "Press Animate", 34, kInkSoft);
    eventLabel.GetComponent<ui::RectTransform>()->Place({0.5f, 0.0f}, {600, 50}, {0, 40}, {0.5f, 0.5f});
    auto& animator = eventLabel.gameObject().AddComponent<engine::Animator>();
    animator.controller = PopController();
    auto& receiver = eventLabel.gameObject().AddComponent<PopEventLabel>();
    receiver.label = &eventLabel;

    GameObject& controllerObject = e.CreateObject("Showcase");
    auto& controller = controllerObject.AddComponent<ShowcaseController>();
    controller.sparkleButton = &sparkle;
    controller.animateButton = &animate;
    controller.speedSlider = &slider;
    controller.speedLabel = &speedLabel;
    controller.burst = &burst;
    controller.labelAnimator = &animator;
    controller.gemSpinner = &spinner;
}

}  // namespace

void BuildShowcase(Engine& e) {
    auto scope = e.BeginBuild();
    BuildCamera(e);
    BuildLights(e);
    BuildRoom(e);
    Spinner& spinner = BuildGem(e);
    BuildRings(e);
    engine::ParticleSystem& burst = BuildEffects(e);
    BuildInterface(e, burst, spinner);
}

void RegisterShowcase(Engine& e) { e.RegisterScreen(kShowcaseScreen, BuildShowcase); }

}  // namespace content
