/*
 * Builds a complete game screen from box meshes and bare widgets, and gives tests short ways to
 * drive and inspect it. SetUp prepares the resource folder, the analytics recorder and the
 * harness; LoadGame then writes the texts, registers the screen and loads it, which runs Build.
 * Build creates the objects first and hands them to the GameController last. Tests look objects up
 * by name, so the names given in Build must stay in step with them. Changes to the options have to
 * be made before LoadGame, because the text file and the registered screen are both made from them
 * there.
 */
#include "tests/flow/game_screen_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

#include "analytics/statistic.h"
#include "cutting/stones_configs.h"
#include "flow/money_progress.h"
#include "flow/progressbar_controller.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/light.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/resources.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"
#include "tests/support/field_access.h"
#include "ui/localization_manager.h"

namespace flow_test {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

// Returns a box centred on the origin whose full edge lengths are `size`. Each of the six faces
// gets four vertices of its own, 24 in all, because corners shared between faces couldn't carry a
// separate flat normal for each face.
std::shared_ptr<engine::Mesh> MakeBoxMesh(Vector3 size) {
    const Vector3 h = size * 0.5f;
    const Vector3 normalsOfFaces[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    std::vector<Vector3> vertices, normals;
    std::vector<engine::Vector2> uv;
    std::vector<int> triangles;
    for (const Vector3& n : normalsOfFaces) {
        // Two axes across the face, ordered so that Cross(u, v) points out:
        // triangles (0, 1, 2) and (0, 2, 3) then face outward, as the
        // slicer's stones do.
        Vector3 u = n.x != 0 ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
        // The cross product is perpendicular to both inputs and so gives the remaining axis: for n
        // = +x, u is +y and v becomes +z.
        Vector3 v = Vector3::Cross(n, u);
        if (Vector3::Dot(Vector3::Cross(u, v), n) < 0) std::swap(u, v);
        // Triangle indices count from the start of the whole vertex list, so the third face, for
        // example, starts at 8.
        const int base = static_cast<int>(vertices.size());
        const float su[] = {-1, 1, 1, -1}, sv[] = {-1, -1, 1, 1};
        for (int i = 0; i < 4; ++i) {
            // A corner of the cube that runs from -1 to 1, scaled per axis by the half size. For a
            // size of {1.2, 1.2, 0.2} the corner (1, 1, 1) lands at (0.6, 0.6, 0.1).
            const Vector3 p = n + u * su[i] + v * sv[i];
            vertices.push_back({p.x * h.x, p.y * h.y, p.z * h.z});
            normals.push_back(n);
            uv.push_back({(su[i] + 1) * 0.5f, (sv[i] + 1) * 0.5f});
        }
        for (int i : {0, 1, 2, 0, 2, 3}) triangles.push_back(base + i);
    }
    auto mesh = std::make_shared<engine::Mesh>("Box");
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uv));
    // All triangles go into the first submesh and the second stays empty. The stone shell needs
    // both slots, since StoneTemplate gives it two materials, the second one for the cut face.
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(std::move(triangles), 0);
    return mesh;
}

namespace {

// Shared by WriteTexts, which adds the folder and the .json ending, and by the LocalizationManager
// set up in Build. Both must use the same name or the labels find no texts.
constexpr const char* kTextsResource = "flow_test/texts";

// Writes the localization table of `options` where the resources are read.
void WriteTexts(const GameScreenOptions& options) {
    nlohmann::json items = nlohmann::json::array();
    // The two inner pairs start with strings, so the JSON library turns the braces into one
    // object, and the array collects entries of the form {"key": ..., "value": ...}.
    for (const auto& [key, value] : options.texts) items.push_back({{"key", key}, {"value", value}});
    const std::filesystem::path file = engine::Resources::folder() / (std::string(kTextsResource) + ".json");
    // The resource name contains a subfolder, and opening a file for writing doesn't create
    // missing folders.
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the screen that reads the file is loaded.
    std::ofstream(file) << nlohmann::json{{"items", items}}.dump();
}

// Shortcuts for creating named objects with the components a scene would give them. The engine
// creates the objects; the builder holds nothing but a reference to it, so it can go away when
// Build returns.
struct Builder {
    engine::Engine& e;

    GameObject& Make(const std::string& name, Transform* parent = nullptr, bool active = true) {
        GameObject& o = e.CreateObject(name, parent);
        o.SetActive(active);
        return o;
    }
    GameObject& UI(const std::string& name, Transform& parent, bool active = true) {
        GameObject& o = Make(name, &parent, active);
        o.AddComponent<ui::RectTransform>();
        return o;
    }
    ui::Text& Label(const std::string& name, Transform& parent, const std::string& text = "") {
        auto& label = UI(name, parent).AddComponent<ui::Text>();
        label.text = text;
        return label;
    }
    ui::Button& ButtonObject(const std::string& name, Transform& parent, bool active = true) {
        GameObject& o = UI(name, parent, active);
        o.AddComponent<ui::Image>();
        return o.AddComponent<ui::Button>();
    }
    ui::Slider& SliderObject(const std::string& name, Transform& parent) {
        GameObject& o = UI(name, parent);
        return o.AddComponent<ui::Slider>();
    }
    // The controller gets the named triggers and a single state without transitions. A trigger
    // that was set therefore has no transition to use it up, and tests can read it back.
    std::shared_ptr<engine::AnimatorController> Triggers(std::initializer_list<const char*> names) {
        auto controller = std::make_shared<engine::AnimatorController>();
        for (const char* n : names) controller->AddParameter(n, engine::AnimatorParameterType::Trigger);
        controller->AddState("Idle");
        return controller;
    }
    engine::Animator& AnimatorOn(GameObject& o, std::initializer_list<const char*> triggers) {
        auto& animator = o.AddComponent<engine::Animator>();
        animator.controller = Triggers(triggers);
        return animator;
    }
    // Starts inactive and neither plays by itself nor loops, so an effect that a test finds active
    // was switched on by the game code.
    engine::ParticleSystem& Effect(const std::string& name, Transform* parent = nullptr) {
        auto& ps = Make(name, parent, false).AddComponent<engine::ParticleSystem>();
        ps.playOnAwake = false;
        ps.looping = false;
        return ps;
    }

    // A stone template: the shell (tagged later by the controller), the
    // target shape with the clean stone under it, and the cut collider.
    GameObject& StoneTemplate(int id) {
        GameObject& root = e.CreateTemplate("Stone_" + std::to_string(id));
        root.AddComponent<engine::MeshFilter>(MakeBoxMesh({kShellSize, kShellSize, kShellSize}));
        auto& renderer = root.AddComponent<engine::MeshRenderer>();
        // One material per submesh of the box mesh: the dirty shell first, then the face that
        // cutting lays open.
        renderer.sharedMaterials = {engine::MakeDirtyGemMaterial("Shell", engine::Color{0.5f, 0.7f, 0.9f, 1}, nullptr),
                                    engine::MakeGemMaterial("CutFace", engine::Color{0.6f, 0.8f, 1, 1})};
        root.AddComponent<engine::MeshCollider>();

        const Vector3 shape{kShapeSize, kShapeSize, kShapeSize};
        // Kept inactive inside the shell. The polish entry is what brings it out, so a test can
        // tell the two looks of the stone apart by this flag.
        GameObject& reference = Make("Reference", &root.transform(), false);
        reference.tag = "Player";
        reference.AddComponent<engine::MeshFilter>(MakeBoxMesh(shape));
        reference.AddComponent<engine::MeshRenderer>(engine::MakeDirtyGemMaterial("Dirt", engine::Color::white(), nullptr));
        reference.AddComponent<engine::MeshCollider>();
        GameObject& inside = Make("Inside", &reference.transform());
        // Two percent smaller than the dirt around it, so the two surfaces never coincide. At an
        // edge length of 1 the clean stone measures 0.98, which leaves a gap of 0.01 on each side.
        inside.AddComponent<engine::MeshFilter>(MakeBoxMesh(shape * 0.98f));
        inside.AddComponent<engine::MeshRenderer>(engine::MakeGemMaterial("Clean", engine::Color::white()));

        GameObject& cut = Make("CutCollider", &root.transform());
        cut.layer = engine::LayerMask::Register("StoneCutCollider");
        // Just a collider, without filter or renderer, so it can be hit but not seen. It has the
        // size of the target shape, not that of the shell.
        cut.AddComponent<engine::MeshCollider>(MakeBoxMesh(shape));
        return root;
    }
    GameObject& RingTemplate(int id) {
        GameObject& ring = e.CreateTemplate("Ring_" + std::to_string(id));
        ring.AddComponent<engine::MeshFilter>(MakeBoxMesh({1.2f, 1.2f, 0.2f}));
        ring.AddComponent<engine::MeshRenderer>(engine::MakeMetalMaterial(engine::MetalLook::GoldStandard));
        return ring;
    }
};

// Runs on each load of the screen, including the reload after a restart, so it must be able to
// build everything again from the options alone. The controller comes last because its fields
// point at the objects made before it.
void Build(engine::Engine& e, const GameScreenOptions& options) {
    Builder b{e};

    // Long-lived services: the first of each survives, later copies go.
    {
        auto& hub = b.Make("Statistic").AddComponent<Statistics::Statistic>();
        // With AppMetrica as the one tracker switched on, an event gives a single report line. The
        // exact report lists in the tests and the text made by Flat rely on this.
        hub.appMetrica = true;
        hub.zorTracker = false;
        hub.facebook = false;
    }
    {
        auto& localization = b.Make("Localization").AddComponent<BaseModule::LocalizationManager>();
        localization.texts = {{{"English"}, kTextsResource, nullptr, "", ""}};
    }

    // The catalogue.
    auto& catalogue = b.Make("StonesConfigs").AddComponent<cutting::StonesConfigs>();
    // The index goes into the names of the template, ring, contour and mesh, so a test can read
    // from a name which catalogue entry was used, such as Contour_2 for the third stone.
    for (std::size_t i = 0; i < options.stones.size(); ++i) {
        const FixtureStone& stone = options.stones[i];
        cutting::StonesConfigs::StoneConfig c;
        c.stonePrefab = &b.StoneTemplate(static_cast<int>(i));
        c.ringPrefab = &b.RingTemplate(static_cast<int>(i));
        c.outerFigureName = stone.name + " " + std::to_string(i);
        c.contour = std::make_shared<engine::Sprite>();
        c.contour->name = "Contour_" + std::to_string(i);
        c.contourY = stone.contourY;
        c.finalRotation = stone.finalRotation;
        c.referenceVolumePercent = stone.referenceVolume;
        c.nextButtonVolumePercent = stone.nextButtonVolume;
        c.referenceCleanPercent = 80;
        // Narrower and taller than the target shape, so the two meshes differ although their
        // volumes nearly match: 0.9 times 1.1 is 0.99 of the shape.
        c.basicMesh = MakeBoxMesh({kShapeSize * 0.9f, kShapeSize * 1.1f, kShapeSize});
        c.basicMesh->name = "Basic_" + std::to_string(i);
        c.zPosition = stone.zPosition;
        catalogue.stonesConfig.push_back(std::move(c));
    }

    // Camera, lights, background.
    GameObject& cameraObject = b.Make("Main Camera");
    cameraObject.tag = engine::Camera::MainCameraTag;
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 3.8f;
    cameraObject.transform().localPosition = {0, 3.85f, -10};
    auto& cameraAnimator = b.AnimatorOn(cameraObject, {"Hold", "Shake"});
    GameObject& lightCharacter = b.Make("LightForCharacter");
    lightCharacter.AddComponent<engine::Light>();
    GameObject& lightOthers = b.Make("LightForOthers");
    lightOthers.AddComponent<engine::Light>();
    auto& background = b.Make("Background").AddComponent<engine::SpriteRenderer>();
    background.sprite = std::make_shared<engine::Sprite>();
    background.sprite->name = "FirstBackground";

    // The stone's place.
    GameObject& stoneRotation = b.Make("StoneRotation");
    // Rotation, container and spawn points are nested, so turning the outer object or animating
    // the container moves the stone and the ring together.
    GameObject& stoneContainer = b.Make("StoneContainer", &stoneRotation.transform());
    auto& containerAnimator = b.AnimatorOn(stoneContainer, {"Connect", "Rotate"});
    GameObject& stoneSpawn = b.Make("StoneSpawn", &stoneContainer.transform());
    GameObject& ringSpawn = b.Make("RingSpawn", &stoneContainer.transform());
    GameObject& characterContainer = b.Make("CharacterContainer");
    auto& contour = b.Make("StoneContour").AddComponent<engine::SpriteRenderer>();

    // Effects.
    auto& bigRocks = b.Effect("BigRocksExplosion");
    auto& rockParts = b.Effect("RockPartsPS");
    GameObject& glow = b.Make("GlowPS");
    GameObject& confetti = b.Make("ConfettiPS");
    GameObject& insertGlow = b.Make("InsertGlowPS", nullptr, false);
    GameObject& ring1 = b.Make("CfxRingConnection1", nullptr, false);
    GameObject& ring2 = b.Make("CfxRingConnection2", nullptr, false);
    GameObject& finishPolish = b.Make("FinishPolishPS");
    GameObject& sparks = b.Make("Sparks", nullptr, false);
    auto& sparksAnimator = sparks.AddComponent<engine::Animator>();
    {
        // There are no parameters here, unlike in the other animators, so the grinding state has
        // to be entered by its name.
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->AddState("Off");
        controller->AddState("Grinding_Anim");
        sparksAnimator.controller = controller;
    }
    GameObject& sparksPS = b.Make("SparksPS", nullptr, false);

    // Order previews.
    GameObject& stonePreview = b.Make("StonePreviewHolder", nullptr, false);
    GameObject& ringPreview = b.Make("RingPreviewHolder", nullptr, false);
    GameObject& complexPreview = b.Make("ComplexClientOrderPreview");
    GameObject& complexContainer = b.Make("ComplexOrderContainer");

    // The interface.
    GameObject& canvasObject = b.Make("GameUI");
    canvasObject.AddComponent<ui::Canvas>();
    canvasObject.AddComponent<ui::RectTransform>();
    Transform& canvas = canvasObject.transform();
    GameObject& commonObjects = b.Make("GameCommonObjects");
    GameObject& screens = b.Make("GameScreens");
    GameObject& shopScreen = b.Make("PolishShopScreen", nullptr, false);

    auto& header = b.Label("Header", canvas, "HEADER");
    // Of the step groups just this one starts visible. The second order object starts hidden, so
    // that a test can see the controller switch it on.
    GameObject& orderScreen = b.UI("OrderScreen", canvas);
    GameObject& orderExtra = b.UI("OrderExtra", canvas, false);
    GameObject& sharpUI = b.UI("SharpUI", canvas, false);
    GameObject& polishUI = b.UI("PolishUI", canvas, false);
    GameObject& meltingUI = b.UI("MeltingUI", canvas, false);
    GameObject& insertUI = b.UI("InsertUI", canvas, false);
    GameObject& decorationUI = b.UI("DecorationUI", canvas, false);
    GameObject& sellUI = b.UI("SellUI", canvas, false);
    GameObject& finalUI = b.UI("FinalUI", canvas, false);
    GameObject& orderContainer = b.UI("OrderContainer", canvas);

    auto& polishButton = b.ButtonObject("PolishButton", sharpUI.transform(), false);
    b.AnimatorOn(polishButton.gameObject(), {"Pulse"});
    auto& polishText = b.Label("Text", polishButton.transform(), "Polish");
    auto& outline = polishText.gameObject().AddComponent<ui::Outline>();
    outline.effectColor = engine::Color{0, 0, 0, 1};
    GameObject& grindButton = b.UI("GrindButton", sharpUI.transform());
    auto& cutBar = b.SliderObject("CutProgressBar", sharpUI.transform());
    auto& cutText = b.Label("CutProgressText", sharpUI.transform(), "?");
    auto& figureName = b.Label("OuterFigureName", sharpUI.transform());
    GameObject& chooseForm = b.UI("ChooseFormTooltip", sharpUI.transform());
    GameObject& swipeToPlay = b.UI("SwipeToPlayHint", sharpUI.transform(), false);
    // A root object and not a child of SharpUI, so hiding the group doesn't hide it; the
    // controller has to switch it separately.
    GameObject& lineRenderer = b.Make("ScreenLineRenderer", nullptr, false);

    GameObject& polishTutorial = b.UI("PolishTutorial", polishUI.transform());
    GameObject& chooseTool = b.UI("ChooseToolTutor", polishUI.transform());

    auto& done = b.ButtonObject("DoneButton", insertUI.transform());
    // Placed on the canvas and not under InsertUI, so it can also be seen in other steps, as the
    // idle hint of the cutting step needs.
    GameObject& swipeToInsert = b.UI("SwipeToInsertHint", canvas, false);

    // The controller is given the slider alone, so the label under it can be reached from there
    // just as the child called Money.
    auto quality = [&](const std::string& name) -> ui::Slider& {
        auto& slider = b.SliderObject(name, sellUI.transform());
        b.Label("Money", slider.transform(), "");
        return slider;
    };
    auto& colorSlider = quality("ColorQuality");
    auto& cutSlider = quality("CutQuality");
    auto& puritySlider = quality("PurityQuality");
    auto& moneyText = b.Label("MoneyText", sellUI.transform(), "0");
    auto& takeCash = b.ButtonObject("TakeCashButton", sellUI.transform());
    auto& buttonMoney = b.Label("ButtonMoneyValue", takeCash.transform(), "0");

    auto& restart = b.ButtonObject("RestartButton", canvas);
    auto& failReplay = b.ButtonObject("FailReplayButton", canvas);
    auto& vibro = b.ButtonObject("VibroButton", canvas);
    auto& vibroImage = *vibro.gameObject().GetComponent<ui::Image>();
    auto& reset = b.ButtonObject("ResetButton", canvas);
    auto& shopButton = b.ButtonObject("PolishShopBtn", canvas);

    GameObject& greatImage = b.UI("GreatTextImage", canvas, false);
    auto& greatText = b.Label("GreatText", greatImage.transform());
    auto& greatAnimator = b.AnimatorOn(greatImage, {"ShowText"});

    // The money bar and the step progress bar.
    GameObject& moneyBar = b.UI("MoneyBar", canvas);
    auto& money = moneyBar.AddComponent<MoneyProgress>();
    money.slider = &b.SliderObject("MoneySlider", moneyBar.transform());
    money.stepMoney = &b.Label("StepMoney", moneyBar.transform(), "0");
    money.newMoney = &b.UI("NewMoney", moneyBar.transform(), false);
    money.newMoneyText = &b.Label("NewMoneyText", money.newMoney->transform());

    GameObject& progressObject = b.UI("ProgressBar", canvas);
    auto& progress = progressObject.AddComponent<ProgressbarController>();
    progress.slider = &b.SliderObject("ProgressSlider", progressObject.transform());
    for (int i = 0; i < 7; ++i) progress.stepIcons.emplace_back(&b.UI("Slot" + std::to_string(i), progressObject.transform()).transform());
    // Templates, not live objects: the marks are copied from them, and ActiveSelf leaves them out
    // of its search.
    progress.currentStepPrefab = &e.CreateTemplate("CurrentMark");
    progress.completedStepPrefab = &e.CreateTemplate("CompletedMark");

    // The controller.
    GameObject& controllerObject = b.Make("GameController");
    // The component exists before its fields are filled, so the controller must not use any of
    // them in its constructor.
    auto& gc = controllerObject.AddComponent<GameController>();
    gc.orderObjects = {&orderScreen, &orderExtra};
    gc.sharpObjects = {&sharpUI};
    gc.polishObjects = {&polishUI};
    gc.meltingObjects = {&meltingUI};
    gc.insertStepObjects = {&insertUI};
    gc.decorationStepObjects = {&decorationUI};
    gc.sellObjects = {&sellUI};
    gc.finalObjects = {&finalUI};
    gc.directionalLightForCharacter = &lightCharacter;
    gc.directionalLightForOthers = &lightOthers;
    gc.headerText = &header;
    gc.background = &background;
    gc.backgroundSecondSprite = std::make_shared<engine::Sprite>();
    gc.backgroundSecondSprite->name = "SecondBackground";
    gc.polishButton = &polishButton;
    gc.restartButton = &restart;
    gc.FailReplayButton = &failReplay;
    gc.takeCashButton = &takeCash;
    gc.vibroButton = &vibro;
    gc.vibroImage = &vibroImage;
    // The two sprites have to be separate objects, because the tests compare the button's image
    // with them by pointer and not by name.
    gc.vibroOnSprite = std::make_shared<engine::Sprite>();
    gc.vibroOnSprite->name = "VibroOn";
    gc.vibroOffSprite = std::make_shared<engine::Sprite>();
    gc.vibroOffSprite->name = "VibroOff";
    gc.resetButton = &reset;
    gc.doneButton = &done;
    gc.PolishShopBtn = &shopButton;
    gc.grindButton = &grindButton;
    gc.GameUI = &canvasObject;
    gc.GameCommonObjects = &commonObjects;
    gc.GameScreens = &screens;
    gc.PolishShopScreen = &shopScreen;
    gc.swipeToPlayHint = &swipeToPlay;
    gc.polishTutorial = &polishTutorial;
    gc.swipeToInsertHint = &swipeToInsert;
    gc.chooseFormTooltip = &chooseForm;
    gc.chooseToolTutor = &chooseTool;
    gc.sparksAnimator = &sparksAnimator;
    gc.sparksPS = &sparksPS;
    gc.GlowPS = &glow;
    gc.ConfettiPS = &confetti;
    gc.insertGlowPS = &insertGlow;
    gc.bigRocksExplosion = &bigRocks;
    gc.rockPartsPS = &rockParts;
    gc.CfxRingConnection = {&ring1, &ring2};
    gc.cameraAnimator = &cameraAnimator;
    gc.stoneContainerAnimator = &containerAnimator;
    gc.stoneContour = &contour;
    gc.outerFigureName = &figureName;
    gc.cutProgressBar = &cutBar;
    gc.cutProgressText = &cutText;
    gc.screenLineRenderer = &lineRenderer;
    gc.greatText = &greatText;
    gc.greatTextImage = &greatImage;
    gc.greatTextAC = &greatAnimator;
    gc.ComplexClientOrderPreview = &complexPreview;
    gc.orderContainer = &orderContainer;
    gc.colorQualitySlider = &colorSlider;
    gc.cutQualitySlider = &cutSlider;
    gc.purityQualitySlider = &puritySlider;
    gc.moneyText = &moneyText;
    gc.buttonMoneyValue = &buttonMoney;
    // The places the controller puts things under, bound by object as a scene
    // file names them: each field takes the object's transform.
    for (const auto& [field, object] : {std::pair<const char*, GameObject*>{"FinishPolishPSTransform", &finishPolish},
                                        {"characterContainer", &characterContainer},
                                        {"stoneSpawn", &stoneSpawn},
                                        {"stoneRotation", &stoneRotation},
                                        {"ringSpawn", &ringSpawn},
                                        {"StonePreviewHolder", &stonePreview},
                                        {"RingPreviewHolder", &ringPreview},
                                        {"ComplexOrderContainer", &complexContainer}})
        EXPECT_TRUE(test_support::BindField(gc, field, *object)) << field;
    // Both hooks run after the standard wiring and can override it. `extend` comes first and also
    // gets the engine, so it can add objects; `tune` then sees the controller with those changes
    // in place.
    if (options.extend) options.extend(e, gc);
    if (options.tune) options.tune(gc);
}

}  // namespace

void RegisterGameScreen(engine::Engine& engine, const GameScreenOptions& options) {
    // The options are copied into the builder because it runs later, and again on each reload,
    // when the caller's object may have changed or be gone. Edits made after registering therefore
    // don't reach the screen.
    engine.RegisterScreen(kGameScreen, [options](engine::Engine& e) { Build(e, options); });
}

// ---- GameScreenTest ----

void GameScreenTest::SetUp() {
    // Also called again by table tests for a fresh game per row: the old
    // engine goes before the new process starts.
    harness.reset();
    // Goes after the harness, so anything the engine reports while it shuts down still finds its
    // recorder.
    recorder.reset();
    // Kept when SetUp runs again within a test. Replacing it would construct the new one first,
    // which would record the test folder as the previous one; the old one's destructor would then
    // restore the original folder and delete the one still needed.
    if (!resources_) {
        resources_ = std::make_unique<ScopedResources>();
    }
    // Created before the harness, so the recorder is there from the first thing the new engine
    // does.
    recorder = std::make_unique<engine::RecordingAnalytics>();
    harness = std::make_unique<test_support::GameHarness>();
}

void GameScreenTest::TearDown() {
    harness.reset();
    recorder.reset();
    resources_.reset();
}

GameScreenTest::ScopedResources::ScopedResources() : previous(engine::Resources::folder()) {
    // The process id keeps test programs that run side by side from writing into, or deleting,
    // each other's folder.
    folder = std::filesystem::temp_directory_path() / ("flow_test_resources_" + std::to_string(::getpid()));
    engine::Resources::SetFolder(folder);
}

GameScreenTest::ScopedResources::~ScopedResources() {
    engine::Resources::SetFolder(previous);
    // With an error code remove_all reports a failed deletion instead of throwing; an exception
    // leaving a destructor would end the whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void GameScreenTest::LoadGame() {
    // The texts must be on disk before the load, because the localization object built with the
    // screen reads them from there.
    WriteTexts(options);
    harness->AddScreens([this](engine::Engine& e) { RegisterGameScreen(e, options); });
    harness->Load(kGameScreen);
    // A fatal failure here ends this helper and not the test that called it, so the message is
    // what points to the cause of whatever fails next.
    ASSERT_TRUE(GameController::Instance) << "the game screen has no controller";
}

// Skips the order screen by calling the entry method directly, then plays one frame so that work
// left for the next update is done before the test looks.
void GameScreenTest::LoadToSharp() {
    LoadGame();
    gc().InitSharpStep();
    harness->Step();
}

// Gives the flag of the object itself, whatever its parents are. A name that doesn't exist also
// gives false. The walk goes depth first and stops at the first match, so it suits names that
// occur once, not the Money labels under the three quality sliders.
bool GameScreenTest::ActiveSelf(const std::string& name) {
    // Engine::Find skips inactive objects, so walk every root.
    std::vector<engine::Transform*> stack;
    for (GameObject* root : E().GetRootObjects())
        if (!root->isTemplate()) stack.push_back(&root->transform());
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        if (t->gameObject().name == name) return t->gameObject().activeSelf();
        for (int i = 0; i < t->childCount(); ++i) stack.push_back(&t->GetChild(i));
    }
    return false;
}

// Goes through Find, so a label on an inactive object counts as missing. The bracketed text
// returned then can't equal a real label and shows the wanted name in the failure message.
std::string GameScreenTest::TextOf(const std::string& name) {
    GameObject* o = Find(name);
    ui::Text* label = o ? o->GetComponent<ui::Text>() : nullptr;
    return label ? label->text : "<no label " + name + ">";
}

bool GameScreenTest::Click(const std::string& button) { return ui::ClickButton(E(), button); }

// A delay of 0 puts the call inside the next frame, which Step then plays. Game code that reloads
// the screen is thus run from within the update, as a real button press would be.
void GameScreenTest::DuringFrame(const std::function<void()>& fn) {
    E().Delay(0, fn);
    harness->Step();
}

bool GameScreenTest::ClickDuringFrame(const std::string& button) {
    // Stays false if the callback doesn't run, so the caller's assertion fails in that case too.
    bool clicked = false;
    DuringFrame([&] { clicked = Click(button); });
    return clicked;
}

// Leaves out the finger gesture and hands the controller a finished line: a point at worldX on the
// x axis and the unit vector along x.
void GameScreenTest::CutAtX(float worldX) { gc().OnLineDrawn({worldX, 0, 0}, {1, 0, 0}); }

// Matches by substring, so a test can pass a whole report or just a telling fragment. A report
// counts once even if it contains the text twice.
int GameScreenTest::ReportCount(const std::string& text) const {
    const auto all = Reports();
    return static_cast<int>(std::count_if(all.begin(), all.end(),
                                          [&](const std::string& s) { return s.find(text) != std::string::npos; }));
}

// Spells out a report with the value 1, without any spaces. Group G and name N give
// AppMetrica.ReportEvent("G",{"N":1}), and this must match the recorder's text character for
// character.
std::string GameScreenTest::Flat(const std::string& group, const std::string& name) {
    return "AppMetrica.ReportEvent(\"" + group + "\",{\"" + name + "\":1})";
}

}  // namespace flow_test
