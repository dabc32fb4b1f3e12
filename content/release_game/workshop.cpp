/*
 * Builds the fixed parts of the game screen in code: two painted walls, a camera on an animated
 * rig with its lights, the place for the stone and ring, and a counter. BuildRoom and
 * BuildStonePlace record what they create in a Workshop, so later code reaches the objects without
 * searching for them, while BuildCounter returns its object to the caller. The two builders fill
 * separate fields and neither reads the other's. Workshop holds plain pointers to engine objects
 * and shares ownership of the second wall picture alone, so its pointers are good only while those
 * objects exist.
 */
#include "content/release_game/workshop.h"

#include <cmath>

#include "content/release_game/animations.h"
#include "content/release_game/contours_catalog.h"
#include "content/release_game/layout.h"
#include "content/release_game/painter.h"
#include "content/release_game/rings.h"
#include "content/release_game/stone_meshes.h"
#include "content/showcase/textures.h"
#include "flow/animation_events.h"
#include "flow/screen_fit.h"
#include "platform/light.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"

namespace content::release_game {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr Color kClear = Rgb(253, 236, 226);

// A workshop wall: warm plaster, a window, two shelves of jars and boxes, a
// wooden wainscot below.
std::shared_ptr<engine::Sprite> PaintWorkshopWall() {
    // Heights count up from the floor: the wainscot starts at 0, the window at 640. Later fills
    // cover earlier ones, so the drawing order runs from back to front.
    const int w = 512, h = 1024;
    Painter p(w, h);
    p.VerticalGradient(Rgb(250, 214, 196), Rgb(255, 241, 232));
    // Window with soft light.
    p.FillRoundedRect({40, 640}, {230, 900}, 18, Rgb(236, 196, 170));
    // The glass is 236 pixels tall (888 - 652), so the blend runs from 0 at its lower edge to 1 at
    // its upper edge. Moving the pane means changing both numbers in the formula.
    p.FillRoundedRect({52, 652}, {218, 888}, 12, [](Vector2 q) {
        return Color::Lerp(Rgb(190, 226, 250), Rgb(232, 246, 255), (q.y - 652) / 236.0f);
    });
    p.FillRoundedRect({130, 652}, {140, 888}, 2, Rgb(236, 196, 170));
    p.FillRoundedRect({52, 765}, {218, 775}, 2, Rgb(236, 196, 170));
    p.FillPolygon({{52, 652}, {218, 888}, {218, 820}, {100, 652}}, WithAlpha(Color::white(), 0.25f));
    // Shelves on the right.
    auto shelf = [&](float y) {
        // y is the surface things stand on: the board hangs 14 pixels below it and a darker lip 6
        // more. Jars and boxes therefore start at exactly the y passed to shelf.
        p.FillRoundedRect({280, y - 14}, {500, y}, 4, Rgb(196, 132, 92));
        p.FillRoundedRect({280, y - 20}, {500, y - 14}, 2, Rgb(160, 100, 70));
    };
    shelf(700);
    shelf(840);
    const Color jars[] = {Rgb(150, 215, 255), Rgb(255, 150, 190), Rgb(180, 150, 240), Rgb(130, 220, 170), Rgb(255, 205, 120)};
    for (int i = 0; i < 5; ++i) {
        const float x = 300 + static_cast<float>(i) * 40;
        // The remainder gives uneven heights that stay the same on every run: 40, 57, 44, 61 and
        // 48 pixels for the five jars.
        const float hh = 40 + static_cast<float>((i * 17) % 30);
        p.FillRoundedRect({x, 700}, {x + 30, 700 + hh}, 8, WithAlpha(jars[i], 0.85f));
        p.FillRoundedRect({x + 4, 700 + hh - 4}, {x + 26, 700 + hh + 6}, 3, Rgb(200, 150, 120));
    }
    p.FillRoundedRect({300, 840}, {356, 884}, 6, Rgb(240, 120, 120));
    p.FillRoundedRect({368, 840}, {412, 900}, 6, Rgb(120, 170, 240));
    // Wainscot.
    p.FillRoundedRect({0, 0}, {static_cast<float>(w), 330}, 0, Rgb(228, 168, 124));
    // Painted after the wainscot and across its top edge at 330, so the rail hides the join with
    // the plaster.
    p.FillRoundedRect({0, 322}, {static_cast<float>(w), 340}, 0, Rgb(196, 132, 92));
    for (int i = 0; i < 8; ++i) {
        // Panels are 48 wide with gaps of 16. The last one starts at 464 and ends at 512, flush
        // with the right edge.
        const float x = 16 + static_cast<float>(i) * 64;
        p.FillRoundedRect({x, 30}, {x + 48, 300}, 10, Rgb(236, 180, 138));
    }
    return p.ToSprite("WorkshopWall", 110.0f);
}

// The polishing corner: cool lilac with a soft spotlight behind the stone.
std::shared_ptr<engine::Sprite> PaintPolishWall() {
    // Same canvas size and same ToSprite scale as the workshop wall, so either picture fits the
    // one background renderer without moving it.
    const int w = 512, h = 1024;
    Painter p(w, h);
    p.VerticalGradient(Rgb(214, 206, 240), Rgb(240, 236, 252));
    // The two discs add up: with ordinary alpha blending the middle is about 58% white (1 - 0.65 *
    // 0.65) and the outer ring 35%.
    p.FillCircle({256, 560}, 250, WithAlpha(Color::white(), 0.35f));
    p.FillCircle({256, 560}, 170, WithAlpha(Color::white(), 0.35f));
    // A pegboard of tools.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x)
            p.FillCircle({40 + static_cast<float>(x) * 62, 840 + static_cast<float>(y) * 36}, 5, Rgb(190, 180, 220));
    p.FillRoundedRect({0, 0}, {static_cast<float>(w), 300}, 0, Rgb(170, 160, 210));
    p.FillRoundedRect({0, 292}, {static_cast<float>(w), 310}, 0, Rgb(140, 130, 190));
    return p.ToSprite("PolishWall", 110.0f);
}

// Returns the object and not the light component, so the caller can keep a handle to the whole
// object. It has no parent, which makes forward a direction in the scene.
GameObject& Light(engine::Engine& e, const char* name, Color color, float intensity, Vector3 forward) {
    GameObject& o = e.CreateObject(name);
    auto& light = o.AddComponent<engine::Light>();
    light.color = color;
    light.intensity = intensity;
    o.transform().SetForward(forward);
    return o;
}

}  // namespace

void BuildRoom(engine::Engine& e, engine::Transform& common, Workshop& out) {
    // The animator sits on the rig and the camera is its child, so a clip that moves the rig adds
    // to the camera's own position and pitch instead of overwriting them.
    GameObject& rig = e.CreateObject("CameraRig");
    auto& rigAnimator = rig.AddComponent<engine::Animator>();
    rigAnimator.controller = CameraRigController();
    out.cameraRig = &rig;
    out.cameraAnimator = &rigAnimator;

    GameObject& cam = e.CreateObject("Main Camera", &rig.transform());
    cam.tag = engine::Camera::MainCameraTag;
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = kCameraSize;
    // Cut lines are planes through points on the near plane: with the near
    // plane on the camera they are cut where they are drawn.
    camera.nearClipPlane = 0.01f;
    camera.farClipPlane = 40.0f;
    camera.clearColor = kClear;
    cam.transform().localPosition = kCameraSharpPosition;
    cam.transform().SetLocalEulerAngles({kCameraPitch, 0, 0});
    auto& resizer = cam.AddComponent<CameraResizer>();
    // The resizer gets the same kCameraSize as the camera, as the size that belongs to the 720 by
    // 1280 reference. Change both together, or the two disagree about the framing.
    resizer.defaultResolution = {720, 1280};
    resizer.defaultSize = kCameraSize;
    out.camera = &camera;

    // A warm key light for the client, a bright white one for the stone
    // steps, and a soft fill that is always on.
    out.lightForCharacter = &Light(e, "LightForCharacter", Rgb(255, 240, 225), 0.85f, {-0.3f, -0.55f, 0.8f});
    out.lightForOthers = &Light(e, "LightForOthers", Rgb(255, 252, 246), 0.95f, {0.45f, -0.6f, 0.65f});
    Light(e, "FillLight", Rgb(210, 220, 255), 0.35f, {-0.6f, -0.2f, 0.75f});
    auto& settings = e.GetService<engine::RenderSettings>();
    // These settings belong to the engine, not to an object of this screen. AmbientLight::Awake
    // writes the same two fields, so the last writer wins.
    settings.ambientSky = {0.62f, 0.60f, 0.66f, 1};
    settings.ambientGround = {0.45f, 0.40f, 0.40f, 1};

    GameObject& back = e.CreateObject("Background", &common);
    // Far behind the stone but well inside the far plane of 40. The sorting order of -100 also
    // puts it behind other sprites, such as the outline with its 10.
    back.transform().localPosition = {0, 0.95f, 8.0f};
    auto& sprite = back.AddComponent<engine::SpriteRenderer>(PaintWorkshopWall());
    sprite.sortingOrder = -100;
    out.background = &sprite;
    // Painted up front and kept alive by this shared pointer, since no renderer holds it yet.
    out.backgroundSecond = PaintPolishWall();
}

void BuildStonePlace(engine::Engine& e, Workshop& out) {
    // Nested as rotation, container, spawns: turning the outer object carries everything below it,
    // while the animator works on the container without touching that turn.
    GameObject& rotation = e.CreateObject("StoneRotation");
    GameObject& container = e.CreateObject("StoneContainer", &rotation.transform());
    auto& animator = container.AddComponent<engine::Animator>();
    // The second height is the ring's seat measured in the container's space: the spawn height set
    // below plus the seat's offset within the ring. Using kRingSpawnY in both places keeps the
    // clip and the ring together.
    animator.controller = StoneContainerController(kInsertHoverY, kRingSpawnY + kRingSeat.y);
    container.AddComponent<StoneContainerAnimEvents>();
    GameObject& stoneSpawn = e.CreateObject("StoneSpawn", &container.transform());
    stoneSpawn.transform().localPosition = {0, kStoneSpawnY, 0};
    GameObject& ringSpawn = e.CreateObject("RingSpawn", &container.transform());
    ringSpawn.transform().localPosition = {0, kRingSpawnY, 0};

    // A root object, so the outline stays put while the stone's place turns. Its renderer starts
    // without a sprite.
    GameObject& contour = e.CreateObject("StoneContour");
    contour.transform().localPosition = {0, kStoneSpawnY + kStoneHeight, kOutlineZ};
    auto& outline = contour.AddComponent<engine::SpriteRenderer>();
    outline.sortingOrder = 10;

    out.stoneRotation = &rotation.transform();
    out.stoneContainer = &container.transform();
    out.stoneContainerAnimator = &animator;
    out.stoneSpawn = &stoneSpawn.transform();
    out.ringSpawn = &ringSpawn.transform();
    out.stoneContour = &outline;
}

// The counter's origin lies at the top of its front, so the caller places it by the height of the
// surface. Each call makes its own materials and wood texture.
GameObject& BuildCounter(engine::Engine& e, engine::Transform& parent, const char* name) {
    GameObject& counter = e.CreateObject(name, &parent);
    auto wood = engine::MakeMaterial("CounterWood", engine::ShaderKind::Lit, Rgb(255, 236, 220));
    wood->mainTexture = content::MakeWoodTexture(256);
    wood->SetFloat(engine::MaterialProperty::Glossiness, 0.25f);
    GameObject& body = e.CreateObject("Front", &counter.transform());
    // With a box centred on its origin, half of the 1.7 height puts the front between -1.7 and 0.
    body.transform().localPosition = {0, -0.85f, 0};
    body.AddComponent<engine::MeshFilter>(MakeBoxMesh({5.2f, 1.7f, 2.0f}, {0.45f, 0.45f}));
    body.AddComponent<engine::MeshRenderer>(wood);
    auto top = engine::MakeMaterial("CounterTop", engine::ShaderKind::Lit, Rgb(170, 110, 80));
    top->SetFloat(engine::MaterialProperty::Glossiness, 0.45f);
    GameObject& slab = e.CreateObject("Top", &counter.transform());
    // The slab then spans -0.02 to 0.10: it sinks slightly into the front, which leaves no gap,
    // and overhangs it by 0.05 on each side.
    slab.transform().localPosition = {0, 0.04f, 0};
    slab.AddComponent<engine::MeshFilter>(MakeBoxMesh({5.3f, 0.12f, 2.1f}));
    slab.AddComponent<engine::MeshRenderer>(top);
    return counter;
}

}  // namespace content::release_game
