// [SECTION] long-lived services and catalogues
// [SECTION] 3D step scenes: order, cut, polish, insert, final
// [SECTION] effects
// [SECTION] controllers
#include "content/release_game/release_game.h"

#include "analytics/statistic.h"
#include "content/release_game/animations.h"
#include "content/release_game/characters.h"
#include "content/release_game/contours_catalog.h"
#include "content/release_game/dirt_textures.h"
#include "content/release_game/effects.h"
#include "content/release_game/layout.h"
#include "content/release_game/painter.h"
#include "content/release_game/rings.h"
#include "content/release_game/tools.h"
#include "content/release_game/ui_layout.h"
#include "content/release_game/workshop.h"
#include "cutting/screen_line_renderer.h"
#include "flow/animation_events.h"
#include "flow/game_controller.h"
#include "flow/order_screen_controller.h"
#include "flow/transform_behaviours.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/sprite_renderer.h"
#include "platform/trail.h"
#include "ui/localization_manager.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using namespace release_game;

namespace {

// What the 3D step scenes hand to the controllers.
struct Scenes {
    GameObject* orderScene = nullptr;
    GameObject* table = nullptr;
    Transform* characterContainer = nullptr;
    engine::Animator* characterContainerAC = nullptr;
    GameObject* clientOrderPreview = nullptr;
    Transform* orderStoneHolder = nullptr;
    Transform* orderRingHolder = nullptr;

    GameObject* sharpScene = nullptr;
    GameObject* orderCard = nullptr;
    Transform* cutStoneHolder = nullptr;
    Transform* cutRingHolder = nullptr;
    GameObject* lineInput = nullptr;

    GameObject* polishScene = nullptr;
    PolishMachine* machine = nullptr;

    GameObject* finalScene = nullptr;
    Transform* tableWrap = nullptr;
    Transform* characterWrap = nullptr;
    GameObject* finalRingView = nullptr;
    Transform* finalRingHolder = nullptr;
    Transform* finalStoneHolder = nullptr;
};

struct Effects {
    engine::ParticleSystem *bigRocks = nullptr, *rockParts = nullptr;
    GameObject *glow = nullptr, *confetti = nullptr, *insertGlow = nullptr, *sparks = nullptr;
    engine::Animator* sparksAnimator = nullptr;
    std::vector<GameObject*> ringConnection;
    Transform* finishPolish = nullptr;
};

// ---- [SECTION] long-lived services and catalogues ----

void BuildServices(engine::Engine& e) {
    // The first hub and localization manager of the run are kept across
    // loads; the copies this screen makes on later loads remove themselves.
    e.CreateObject("Statistic").AddComponent<Statistics::Statistic>();
    auto& localization = e.CreateObject("Localization").AddComponent<BaseModule::LocalizationManager>();
    localization.texts = {{{"English"}, "localization/en", nullptr},
                          {{"Russian", "Ukrainian", "Belarusian"}, "localization/ru", nullptr}};
    localization.fallbackLanguage = "English";
}

// ---- [SECTION] 3D step scenes: order, cut, polish, insert, final ----

GameObject& Empty(engine::Engine& e, const char* name, Transform* parent, Vector3 position = {}, float scale = 1,
                  bool active = true) {
    GameObject& o = e.CreateObject(name, parent);
    o.transform().localPosition = position;
    o.transform().localScale = {scale, scale, scale};
    o.SetActive(active);
    return o;
}

GameObject& WorldSprite(engine::Engine& e, const char* name, Transform& parent, std::shared_ptr<engine::Sprite> sprite,
                        Vector3 position, float scale, int order) {
    GameObject& o = Empty(e, name, &parent, position, scale);
    o.AddComponent<engine::SpriteRenderer>(std::move(sprite)).sortingOrder = order;
    return o;
}

void BuildOrderScene(engine::Engine& e, const Icons& icons, Scenes& s) {
    GameObject& scene = Empty(e, "OrderScene", nullptr);
    s.orderScene = &scene;
    s.table = &BuildCounter(e, scene.transform(), "Table");
    s.table->transform().localPosition = {0, -0.55f, -0.2f};

    // The client walks in from the right inside this container.
    GameObject& container = Empty(e, "CharacterContainer", &scene.transform(), {-0.45f, -1.3f, 1.6f}, 1.15f);
    auto& walk = container.AddComponent<engine::Animator>();
    walk.controller = CharacterWalkController(3.6f, -0.45f, 1.6f);
    container.AddComponent<CharacterContainerEvents>();
    s.characterContainer = &container.transform();
    s.characterContainerAC = &walk;

    // What the client orders, in a speech bubble over the counter.
    GameObject& bubble = WorldSprite(e, "ClientOrderPreview", scene.transform(), icons.bubble, {0.95f, 3.55f, 0.6f}, 0.62f, 6);
    bubble.SetActive(false);
    s.clientOrderPreview = &bubble;
    GameObject& ringHolder = Empty(e, "RingPreviewHolder", &bubble.transform(), {0, -0.72f, -0.8f}, 0.78f);
    ringHolder.AddComponent<engine::Animator>().controller = SwayController(30, 5);
    s.orderRingHolder = &ringHolder.transform();
    GameObject& stoneHolder = Empty(e, "StonePreviewHolder", &ringHolder.transform(), kRingSeat, 1.0f);
    s.orderStoneHolder = &stoneHolder.transform();
}

void BuildSharpScene(engine::Engine& e, const Icons& icons, const GameUi& ui, Scenes& s) {
    GameObject& scene = Empty(e, "SharpScene", nullptr);
    s.sharpScene = &scene;
    // A little card in the corner keeps the order in view while cutting.
    GameObject& card = WorldSprite(e, "OrderCard", scene.transform(), icons.card, {1.5f, 3.55f, 0.5f}, 0.56f, 6);
    s.orderCard = &card;
    GameObject& ringHolder = Empty(e, "CutRingPreviewHolder", &card.transform(), {0, -0.55f, -0.8f}, 0.62f, false);
    GameObject& stoneHolder = Empty(e, "CutStonePreviewHolder", &ringHolder.transform(), kRingSeat, 1.0f, false);
    // Holders are shown by the cut step; the ring holder carries the stone one.
    s.cutRingHolder = &ringHolder.transform();
    s.cutStoneHolder = &stoneHolder.transform();

    // The cut-line input and the trail that follows the pointer.
    GameObject& input = Empty(e, "ScreenLineRenderer", &scene.transform(), {}, 1, false);
    auto& lines = input.AddComponent<cutting::ScreenLineRenderer>();
    lines.graphicRaycaster = ui.raycaster;
    lines.imageRectTransform = ui.cutLine;
    lines.canvasScaler = ui.scaler;
    GameObject& trailObject = Empty(e, "MouseTrail", &scene.transform());
    trailObject.AddComponent<TrailCursorFollow>();
    auto& trail = trailObject.AddComponent<engine::TrailRenderer>();
    trail.time = 0.25f;
    trail.startWidth = 0.09f;
    trail.endWidth = 0.0f;
    trail.startColor = {1, 1, 1, 0.9f};
    trail.endColor = {0.8f, 0.9f, 1, 0};
    trail.sortingOrder = 40;
    trail.SetEnabled(false);
    lines.mouseTrail = &trail;
    s.lineInput = &input;
}

void BuildPolishScene(engine::Engine& e, PolishMachineLogic& tools, std::shared_ptr<engine::Texture2D> mask, const GameUi& ui,
                      Scenes& s) {
    GameObject& scene = Empty(e, "PolishScene", nullptr, {}, 1, false);
    s.polishScene = &scene;
    PolishMachine& machine = BuildPolishMachine(e, scene.transform(), tools, std::move(mask));
    machine.sellButton = ui.polishNextButton;
    machine.progressSlider = ui.polishProgress;
    machine.progressText = ui.polishProgressText;
    machine.polishTutorial = ui.polishTutorial;
    s.machine = &machine;
}

void BuildFinalScene(engine::Engine& e, std::shared_ptr<engine::Sprite> backdrop, Scenes& s) {
    GameObject& scene = Empty(e, "FinalScene", nullptr, {}, 1, false);
    s.finalScene = &scene;
    // The workshop again (the polishing corner's wall is still up behind).
    WorldSprite(e, "FinalBackdrop", scene.transform(), backdrop, {0, 0.95f, 7.9f}, 1, -90);
    // The copies of the order's table and client, a little higher than in
    // the order so the finished ring on the counter shows above the result.
    s.tableWrap = &Empty(e, "TableWrap", &scene.transform(), {0, 1.0f, 0}).transform();
    s.characterWrap = &Empty(e, "CharacterWrap", &scene.transform(), {-0.55f, 1.0f, 0}).transform();
    GameObject& view = Empty(e, "FinalRingView", &scene.transform(), {0.85f, 1.12f, -0.75f});
    GameObject& ringHolder = Empty(e, "RingPreviewHolder", &view.transform(), {0, 0, 0}, 0.62f);
    ringHolder.AddComponent<engine::Animator>().controller = SwayController(35, 5);
    GameObject& stoneHolder = Empty(e, "StonePreviewHolder", &ringHolder.transform(), kRingSeat, 1.0f);
    MakeGlow(e, "RingGlow", &view.transform(), {0, 0.9f, -0.3f}, Rgb(255, 200, 80), 0.7f);
    MakeConfetti(e, "FinalConfetti", &scene.transform(), {0, 6.4f, -2.5f});
    s.finalRingView = &view;
    s.finalRingHolder = &ringHolder.transform();
    s.finalStoneHolder = &stoneHolder.transform();
}

// ---- [SECTION] effects ----

Effects BuildEffects(engine::Engine& e) {
    Effects fx;
    fx.bigRocks = &MakeRockBurst(e, "BigRocksExplosion", nullptr, {0, kStoneHeight, -0.6f}, Rgb(200, 190, 210), 70, 4.5f);
    fx.bigRocks->gameObject().SetActive(false);
    fx.rockParts = &MakeRockBurst(e, "RockPartsPS", nullptr, {}, Rgb(220, 210, 225), 18, 2.5f);
    fx.rockParts->gameObject().SetActive(false);
    fx.glow = &MakeGlow(e, "GlowPS", nullptr, {0, 3.9f, -1.75f}, Rgb(255, 200, 80), 1.0f).gameObject();
    fx.confetti = &MakeConfetti(e, "ConfettiPS", nullptr, {0, 6.2f, -2.5f}).gameObject();
    fx.insertGlow = &MakeGlow(e, "InsertGlowPS", nullptr, {0, kRingSpawnY + kRingSeat.y, -0.9f}, Rgb(255, 200, 80), 0.8f).gameObject();
    fx.insertGlow->SetActive(false);
    for (int i = 0; i < 2; ++i) {
        GameObject& holder = Empty(e, i == 0 ? "CfxRingConnection1" : "CfxRingConnection2", nullptr, {}, 1, false);
        MakeSparkleBurst(e, "Burst", holder.transform(), {i == 0 ? -0.5f : 0.5f, kRingSpawnY + kRingSeat.y, -1.0f},
                         i == 0 ? Rgb(255, 190, 60) : Rgb(90, 170, 255), 40);
        fx.ringConnection.push_back(&holder);
    }
    GameObject& finish = Empty(e, "FinishPolishPS", nullptr, {0, 2.1f, -3}, 1, false);
    MakeSparkleBurst(e, "Burst", finish.transform(), {}, Rgb(255, 200, 80), 50);
    fx.finishPolish = &finish.transform();

    // The grinder's sparks (shown while a grinder touches the stone).
    GameObject& sparks = Empty(e, "Sparks", nullptr, {0.9f, 1.2f, -1.0f}, 1, false);
    auto& sparksAnimator = sparks.AddComponent<engine::Animator>();
    {
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->name = "Sparks";
        controller->AddState("Idle");
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = "Grinding_Anim";
        clip->length = 0.4f;
        clip->loop = true;
        clip->Add("", engine::AnimatedProperty::LocalScaleX, engine::AnimationCurve::Linear(0, 1, 0.4f, 1.2f));
        controller->AddState("Grinding_Anim", clip);
        controller->defaultState = "Idle";
        sparksAnimator.controller = controller;
    }
    fx.sparksAnimator = &sparksAnimator;
    fx.sparks = &MakeSparks(e, "SparksPS", nullptr, {0.9f, 1.2f, -1.0f}).gameObject();
    fx.sparks->SetActive(false);
    return fx;
}

// ---- [SECTION] controllers ----

void BuildOrderScreen(engine::Engine& e, const Scenes& s, std::vector<GameObject*> clients, GameObject& orderUi,
                      ui::Text& orderNumber) {
    GameObject& object = e.CreateObject("OrderScreenController", &orderUi.transform());
    auto& order = object.AddComponent<OrderScreenController>();
    auto& placement = object.AddComponent<AdsModule::AdPlacementHolder>();
    placement.placementName = "Interstitial_order";
    order.placementHolder = &placement;
    order.ClientOrderPreview = s.clientOrderPreview;
    order.StonePreviewHolder = s.orderStoneHolder;
    order.RingPreviewHolder = s.orderRingHolder;
    order.orderNumber = &orderNumber;
    order.characterContainerAC = s.characterContainerAC;
    order.characterContainer = s.characterContainer;
    for (GameObject* client : clients) order.chars.emplace_back(client);
    order.table = s.table;
}

void FillGameController(GameController& gc, const Workshop& w, const GameUi& ui, const Scenes& s, const Effects& fx,
                        GameObject& common, GameObject& screens) {
    gc.idleSecondsLimit = 5;
    gc.initialStonePosY = kStoneHeight;
    gc._cameraSharpPosition = kCameraSharpPosition;
    gc._cameraSharpRotation = {kCameraPitch, 0, 0};
    gc._cameraPolishPosition = kCameraPolishPosition;
    gc._cameraPolishRotation = {kCameraPitch, 0, 0};
    gc.buttonActiveOutline = {0.05f, 0.4f, 0.2f, 0.9f};

    gc.orderObjects = {s.orderScene, ui.orderUi};
    gc.sharpObjects = {s.sharpScene, ui.sharpUi};
    gc.polishObjects = {s.polishScene, ui.polishUi};
    gc.insertStepObjects = {ui.insertUi};
    gc.sellObjects = {ui.sellUi};
    gc.finalObjects = {s.finalScene, ui.finalUi};

    gc.directionalLightForCharacter = w.lightForCharacter;
    gc.directionalLightForOthers = w.lightForOthers;
    gc.headerText = ui.headerText;
    gc.background = w.background;
    gc.backgroundSecondSprite = w.backgroundSecond;

    gc.polishButton = ui.polishButton;
    gc.restartButton = ui.restartButton;
    gc.FailReplayButton = ui.failReplayButton;
    gc.takeCashButton = ui.takeCashButton;
    gc.vibroButton = ui.vibroButton;
    gc.vibroImage = ui.vibroImage;
    gc.vibroOnSprite = ui.vibroImage->sprite;
    gc.resetButton = ui.resetButton;
    gc.doneButton = ui.doneButton;
    gc.grindButton = ui.grindButton;

    gc.GameUI = ui.canvas;
    gc.GameCommonObjects = &common;
    gc.GameScreens = &screens;

    gc.swipeToPlayHint = ui.swipeToPlayHint;
    gc.polishTutorial = ui.polishTutorial;
    gc.swipeToInsertHint = ui.swipeToInsertHint;
    gc.chooseFormTooltip = ui.chooseFormTooltip;

    gc.sparksAnimator = fx.sparksAnimator;
    gc.sparksPS = fx.sparks;
    gc.GlowPS = fx.glow;
    gc.ConfettiPS = fx.confetti;
    gc.insertGlowPS = fx.insertGlow;
    gc.bigRocksExplosion = fx.bigRocks;
    gc.rockPartsPS = fx.rockParts;
    for (GameObject* effect : fx.ringConnection) gc.CfxRingConnection.emplace_back(effect);
    gc.FinishPolishPSTransform = fx.finishPolish;
    gc.cameraAnimator = w.cameraAnimator;

    gc.characterContainer = s.characterContainer;
    gc.stoneSpawn = w.stoneSpawn;
    gc.stoneRotation = w.stoneRotation;
    gc.ringSpawn = w.ringSpawn;
    gc.stoneContainerAnimator = w.stoneContainerAnimator;

    gc.stoneContour = w.stoneContour;
    gc.outerFigureName = ui.outerFigureName;
    gc.cutProgressBar = ui.cutProgressBar;
    gc.cutProgressText = ui.cutProgressText;
    gc.screenLineRenderer = s.lineInput;
    gc.greatText = ui.greatText;
    gc.greatTextImage = ui.greatTextImage;
    gc.greatTextAC = ui.greatTextAC;

    gc.StonePreviewHolder = s.cutStoneHolder;
    gc.RingPreviewHolder = s.cutRingHolder;

    gc.orderContainer = s.orderCard;
    gc.colorQualitySlider = ui.colorQuality;
    gc.cutQualitySlider = ui.cutQuality;
    gc.purityQualitySlider = ui.purityQuality;
    gc.moneyText = ui.moneyText;
    gc.buttonMoneyValue = ui.buttonMoneyValue;
}

}  // namespace

void BuildReleaseGame(engine::Engine& e) {
    auto scope = e.BeginBuild();
    engine::Physics::RegisterLayers();
    BuildServices(e);

    // Catalogues.
    GameObject& catalogues = e.CreateObject("Catalogues");
    const auto mask = MakeDirtMask();
    BuildStonesCatalogue(e, catalogues, mask, kCameraPitch, kStoneSpawnY + kStoneHeight);
    PolishMachineLogic& tools = BuildToolsCatalogue(e, catalogues);

    // The room every step keeps, and the stone's place.
    GameObject& common = e.CreateObject("GameCommonObjects");
    Workshop workshop;
    BuildRoom(e, common.transform(), workshop);
    BuildStonePlace(e, workshop);
    workshop.stoneRotation->SetParent(&common.transform(), false);

    UiKit kit(e, MakeIcons());
    GameUi ui = BuildGameUi(e, kit);
    GameObject& screens = e.CreateObject("GameScreens");

    Scenes scenes;
    BuildOrderScene(e, kit.icons(), scenes);
    BuildSharpScene(e, kit.icons(), ui, scenes);
    // The outline is part of the cut step: hidden before and after it.
    workshop.stoneContour->transform().SetParent(&scenes.sharpScene->transform(), false);
    BuildPolishScene(e, tools, mask, ui, scenes);
    BuildFinalScene(e, workshop.background->sprite, scenes);
    const Effects effects = BuildEffects(e);

    FinalScreenController& final = *ui.finalScreen;
    final.tableWrap = scenes.tableWrap;
    final.characterWrap = scenes.characterWrap;
    final.finalRingView = scenes.finalRingView;
    final.ringPreviewHolder = scenes.finalRingHolder;
    final.stonePreviewHolder = scenes.finalStoneHolder;

    BuildOrderScreen(e, scenes, MakeClientTemplates(e), *ui.orderUi, *ui.orderNumber);
    auto& gc = e.CreateObject("GameController").AddComponent<GameController>();
    FillGameController(gc, workshop, ui, scenes, effects, common, screens);
    // The vibration switch's second picture.
    gc.vibroOffSprite = kit.icons().vibroOff;
}

void RegisterReleaseGame(engine::Engine& engine) { engine.RegisterScreen(kGameScreen, BuildReleaseGame); }

}  // namespace content
