// One whole single order played through the pointer, as a player would: the
// press that takes the order, a cut line drawn across the stone, the polish
// button, rubbing the stone until it is clean, the polishing machine's next
// button, melting in the green zone and pouring into the mold, the swipe
// that sets the stone into the ring, the done button and
// the final screen's continue button, which pays the order and loads the
// next one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analytics/statistic_jewelry.h"
#include "cutting/screen_line_renderer.h"
#include "flow/animation_events.h"
#include "flow/final_screen_controller.h"
#include "flow/game_controller.h"
#include "flow/money_progress.h"
#include "flow/order_screen_controller.h"
#include "melting/materials_manager.h"
#include "melting/melting_filling_behaviour.h"
#include "melting/melting_screen_controller.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/prefs.h"
#include "platform/trail.h"
#include "platform/ui.h"
#include "player/user_data.h"
#include "polishing/polish_machine.h"
#include "polishing/polish_machine_logic.h"
#include "tests/flow/game_screen_fixture.h"

namespace flow_test {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Steps = GameController::Steps;

// A cut at world x = 0.5 leaves a measure of 10.25; with R = 5.125 the cut
// step is worth half its price.
constexpr float kReferenceForHalf = (1.5f * 1.5f + 4 + 4) / 2;

ui::RectTransform& Placed(GameObject& o, Vector2 centre, Vector2 size) {
    auto* rect = o.GetComponent<ui::RectTransform>();
    if (!rect) rect = &o.AddComponent<ui::RectTransform>();
    rect->Place({0, 0}, size, centre);
    return *rect;
}

// The rest of a playable game screen: the client and the order screen, the
// cut-line input, the polishing machine with one tool, the stone
// container's insert animation with its event, and the final screen.
void AddWholeOrder(engine::Engine& e, GameController& gc) {
    engine::Transform& canvas = gc.GameUI->transform();
    auto& scaler = gc.GameUI->AddComponent<ui::CanvasScaler>();
    scaler.uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {720, 1280};
    auto& raycaster = gc.GameUI->AddComponent<ui::GraphicRaycaster>();

    // Buttons where a finger finds them, clear of the stone in the middle.
    Placed(gc.polishButton->gameObject(), {600, 200}, {160, 100});
    Placed(gc.doneButton->gameObject(), {600, 200}, {160, 100});
    Placed(gc.restartButton->gameObject(), {60, 1220}, {80, 80});
    Placed(gc.vibroButton->gameObject(), {160, 1220}, {80, 80});
    Placed(gc.resetButton->gameObject(), {260, 1220}, {80, 80});
    Placed(gc.FailReplayButton->gameObject(), {360, 1220}, {80, 80});
    Placed(gc.PolishShopBtn->gameObject(), {460, 1220}, {80, 80});
    Placed(gc.takeCashButton->gameObject(), {360, 100}, {160, 80});

    // The order screen with one client.
    GameObject& orderScreen = *gc.orderObjects[0];
    auto& order = orderScreen.AddComponent<OrderScreenController>();
    GameObject& client = e.CreateTemplate("Client");
    auto clientController = std::make_shared<engine::AnimatorController>();
    for (const char* t : {"Walk", "Idle", "Good", "Bad"}) clientController->AddParameter(t, engine::AnimatorParameterType::Trigger);
    clientController->AddState("Stand");
    client.AddComponent<engine::Animator>().controller = clientController;
    order.chars = {&client};
    order.characterContainer = gc.characterContainer;
    GameObject& walker = e.CreateObject("CharacterWalk", &gc.characterContainer->transform());
    auto& walkAnimator = walker.AddComponent<engine::Animator>();
    walkAnimator.controller = clientController;
    order.characterContainerAC = &walkAnimator;
    order.orderNumber = &e.CreateObject("OrderNumber", &orderScreen.transform()).AddComponent<ui::Text>();
    order.StonePreviewHolder = &e.CreateObject("OrderStonePreview", &orderScreen.transform()).transform();
    order.RingPreviewHolder = &e.CreateObject("OrderRingPreview", &orderScreen.transform()).transform();
    order.table = &e.CreateObject("Table");

    // The cut-line input.
    GameObject& lineObject = *gc.screenLineRenderer;
    auto& lines = lineObject.AddComponent<cutting::ScreenLineRenderer>();
    lines.graphicRaycaster = &raycaster;
    lines.canvasScaler = &scaler;
    GameObject& lineImage = e.CreateObject("LineImage", &canvas);
    lines.imageRectTransform = &Placed(lineImage, {0, 0}, {10, 8});
    lineImage.AddComponent<ui::Image>().raycastTarget = false;
    lineImage.SetActive(false);
    lines.mouseTrail = &e.CreateObject("Trail").AddComponent<engine::TrailRenderer>();

    // The polishing machine with one tool, in the polish group.
    GameObject& machineObject = e.CreateObject("PolishMachine", &gc.polishObjects[0]->transform());
    auto& tools = e.CreateObject("PolishTools").AddComponent<PolishMachineLogic>();
    PolishMachineStruct tool;
    tool.MachinePrefab = &e.CreateTemplate("Grinder");
    tools.PolishMachinesList = {tool};
    auto& machine = machineObject.AddComponent<PolishMachine>();
    machine.PolishMachinesConfig = &tools;
    machine.maskTexture = std::make_shared<engine::Texture2D>(8, 8, engine::Color32{0, 0, 0, 255}, "Dirt");
    machine.nextPercent = 70;
    machine.eraserRadius = 5;
    auto& next = e.CreateObject("PolishNextButton", &gc.polishObjects[0]->transform());
    Placed(next, {600, 200}, {160, 100});
    next.AddComponent<ui::Image>();
    machine.sellButton = &next.AddComponent<ui::Button>();
    next.SetActive(false);
    machine.progressSlider = &e.CreateObject("PolishProgress", &gc.polishObjects[0]->transform()).AddComponent<ui::Slider>();

    // The melting screen, in the melting group: a melting clip of 2 s that
    // pays a tenth of the step ten times and ends with OnBarsMelted, and a
    // pouring state of 1 s bound to "PlaySpeed" that ends with
    // OnFillingFinished.
    auto& tables = e.CreateObject("MetalTables").AddComponent<MaterialsManager>();
    for (const char* name : {"Gold_Standard", "Gold_White", "Gold_Rose", "Gold_Meteorite"}) {
        tables.metallMaterials.push_back(engine::MakeMaterial(name, engine::ShaderKind::Metal));
        tables.lavaMaterials.push_back(engine::MakeMaterial(name, engine::ShaderKind::Unlit));
        tables.lavaFallMaterials.push_back(engine::MakeMaterial(name, engine::ShaderKind::Particle));
    }
    auto meltClip = std::make_shared<engine::AnimationClip>();
    meltClip->name = "Melting";
    meltClip->length = 2.0f;
    for (int i = 0; i < 10; ++i) {
        engine::AnimationEvent pay;
        pay.time = 0.5f + 0.15f * static_cast<float>(i);  // the first once the slider can be green
        pay.functionName = "UpdateMeltingProgress";
        pay.floatParameter = 0.1f;
        meltClip->events.push_back(pay);
    }
    meltClip->AddEvent(2.0f, "OnBarsMelted");
    auto pourClip = std::make_shared<engine::AnimationClip>();
    pourClip->name = "Filling";
    pourClip->length = 1.0f;
    pourClip->AddEvent(1.0f, "OnFillingFinished");
    auto meltController = std::make_shared<engine::AnimatorController>();
    meltController->AddParameter("PlaySpeed", engine::AnimatorParameterType::Float);
    for (const char* t : {"Melting", "Filling", "ShowRing"}) meltController->AddParameter(t, engine::AnimatorParameterType::Trigger);
    meltController->AddState("Idle");
    meltController->AddState("Melting", meltClip).speedParameter = "PlaySpeed";
    auto& pour = meltController->AddState("Filling", pourClip);
    pour.speedParameter = "PlaySpeed";
    pour.behaviours.push_back(std::make_shared<MeltingFillingBehaviour>());
    meltController->AddState("ShowRing");
    for (const char* t : {"Melting", "Filling", "ShowRing"}) meltController->AddTriggerTransition(t, t);
    GameObject& meltingScene = e.CreateObject("MeltingScreen", &gc.meltingObjects[0]->transform());
    auto& meltAnimator = meltingScene.AddComponent<engine::Animator>();
    meltAnimator.controller = meltController;
    auto& melting = meltingScene.AddComponent<MeltingScreenController>();
    melting.screenAnimator = &meltAnimator;
    melting.debugEnabled = false;
    melting.ringContainer = &e.CreateObject("Mold", &meltingScene.transform()).transform();

    // The stone container: "Connect" moves the stone into the ring and
    // raises the connected event half a second in.
    auto connect = std::make_shared<engine::AnimationClip>();
    connect->name = "Connect";
    connect->length = 1.0f;
    connect->AddEvent(0.5f, StoneContainerAnimEvents::ObjectsConnected);
    auto container = std::make_shared<engine::AnimatorController>();
    container->AddParameter("Connect", engine::AnimatorParameterType::Trigger);
    container->AddParameter("Rotate", engine::AnimatorParameterType::Trigger);
    container->AddState("Idle");
    container->AddState("Connect", connect);
    container->AddState("Rotate");
    container->AddTriggerTransition("Connect", "Connect");
    container->AddTriggerTransition("Rotate", "Rotate");
    gc.stoneContainerAnimator->controller = container;
    gc.stoneContainerAnimator->gameObject().AddComponent<StoneContainerAnimEvents>();

    // The final screen, in the final group.
    GameObject& finalUI = *gc.finalObjects[0];
    auto& final = finalUI.AddComponent<FinalScreenController>();
    GameObject& cont = e.CreateObject("ContinueButton", &finalUI.transform());
    Placed(cont, {360, 150}, {200, 100});
    cont.AddComponent<ui::Image>();
    final.continueButton = &cont.AddComponent<ui::Button>();
    final.moneyValue = &e.CreateObject("FinalMoney", &finalUI.transform()).AddComponent<ui::Text>();
    final.finalText = &e.CreateObject("FinalText", &finalUI.transform()).AddComponent<ui::Text>();
    final.finalRingView = &e.CreateObject("FinalRingView", &finalUI.transform());
    final.ringPreviewHolder = &e.CreateObject("FinalRing", &final.finalRingView->transform()).transform();
    final.stonePreviewHolder = &e.CreateObject("FinalStone", &final.finalRingView->transform()).transform();
    final.tableWrap = &e.CreateObject("TableWrap", &finalUI.transform()).transform();
    final.characterWrap = &e.CreateObject("CharacterWrap", &finalUI.transform()).transform();
}

class SingleOrderTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        options.stones[0].referenceVolume = kReferenceForHalf;
        options.texts.push_back({"amazing", "Amazing!"});
        options.texts.push_back({"no_good", "Not quite"});
        options.extend = AddWholeOrder;
    }

    engine::Camera& Cam() { return *engine::Camera::main(E()); }

    // The pixel whose cut-line point (the camera-plane point lowered by
    // 1.55) is the world point (x, y) of the stone plane.
    Vector2 PixelOnStonePlane(float x, float y) {
        const engine::Transform& t = Cam().transform();
        const Vector3 up = t.up();
        const float b = (y - ScreenLineRendererOffset() - t.position().y) / up.y;
        const Vector3 q = t.position() + t.right() * (x - t.position().x) + up * b;
        const Vector3 p = Cam().WorldToScreenPoint(q);
        return {p.x, p.y};
    }
    static float ScreenLineRendererOffset() { return cutting::ScreenLineRenderer::PlaneOffsetY; }

    Vector2 PixelOf(Vector3 world) {
        const Vector3 p = Cam().WorldToScreenPoint(world);
        return {p.x, p.y};
    }

    void TapButton(const std::string& name) {
        Vector2 at;
        ASSERT_TRUE(ui::ScreenCenterOf(E(), name, at)) << name;
        harness->Tap(at);
    }
};

TEST_F(SingleOrderTest, OneOrderFromTheClientsArrivalToThePayout) {
    UserData::Instance().SetMoney(100);
    LoadGame();
    ASSERT_EQ(gc().currentStep(), Steps::CharacterOrder);
    harness->StepSeconds(0.5f);  // the client walks in

    // The first press in the world takes the order.
    harness->Tap({360, 900});
    ASSERT_EQ(gc().currentStep(), Steps::Sharp);
    EXPECT_EQ(ReportCount("{\"main\":{\"level_start\":1}}"), 1);

    // One line down the stone at x = 0.5.
    const float stoneY = gc().stone->transform().position().y;
    harness->Drag(PixelOnStonePlane(0.5f, stoneY + 1.6f), PixelOnStonePlane(0.5f, stoneY - 1.6f), 8);
    ASSERT_TRUE(gc().sharpStarted()) << "the line did not cut";
    EXPECT_NEAR(gc().cutProgressBar->value(), 0.5f, 1e-3f);
    ASSERT_TRUE(ActiveSelf("PolishButton"));

    TapButton("PolishButton");
    ASSERT_TRUE(harness->StepUntil([&] { return gc().currentStep() == Steps::Polish; }, 1.0f));
    EXPECT_EQ(MoneyProgress::moneyEarned, 10);

    // Rub the spinning stone until it is clean.
    harness->Press(PixelOf(gc().stone->transform().position()));
    ASSERT_TRUE(harness->StepUntil([&] { return PolishMachine::Instance->progressValue() >= 1.0f; }, 5.0f))
        << "polishing stopped at " << PolishMachine::Instance->progressValue();
    harness->Release();
    ASSERT_TRUE(ActiveSelf("PolishNextButton"));
    TapButton("PolishNextButton");
    ASSERT_TRUE(harness->StepUntil([&] { return gc().currentStep() == Steps::Melting; }, 2.0f));
    EXPECT_EQ(MoneyProgress::moneyEarned, 30);

    // Melt: hold while the temperature is below the green zone's middle, let
    // go above it, until the bars have melted; every payment lands green.
    MeltingScreenController& melting = *MeltingScreenController::Instance;
    harness->Step();
    ASSERT_TRUE(harness->StepUntil(
        [&] {
            const bool hot = melting.temperature() > 0.77f;
            if (melting.temperature() < 0.74f) harness->Press({360, 900});
            else if (hot) harness->Release();
            return melting.meltingFinished();
        },
        20.0f));
    harness->Release();
    EXPECT_EQ(MoneyProgress::moneyEarned, 50) << "the melting step pays in full";

    // Pour in two holds (letting go pauses the stream) until the mold is
    // full; the ring then goes to the insert step.
    ASSERT_TRUE(harness->StepUntil([&] { return melting.currentStep() == MeltingScreenController::Steps::Filling; }, 3.0f));
    harness->Press({360, 900});
    harness->StepSeconds(0.3f);
    harness->Release();
    EXPECT_FALSE(melting.fillingFinished());
    harness->Press({360, 900});
    ASSERT_TRUE(harness->StepUntil([&] { return melting.fillingFinished(); }, 5.0f));
    harness->Release();
    EXPECT_EQ(engine::Prefs().GetInt(MeltingScreenController::MoldingTutorialKey), 1);
    ASSERT_TRUE(harness->StepUntil([&] { return gc().currentStep() == Steps::Insert; }, 3.0f));
    EXPECT_EQ(MoneyProgress::moneyEarned, 70);

    // Swipe the stone down into the ring; the animation sets it.
    harness->Drag({360, 700}, {360, 560}, 5);
    EXPECT_FALSE(gc().checkSwipeToInsert());
    ASSERT_TRUE(harness->StepUntil([&] { return ActiveSelf("DoneButton"); }, 2.0f));
    TapButton("DoneButton");
    ASSERT_EQ(gc().currentStep(), Steps::Final);
    EXPECT_EQ(MoneyProgress::moneyEarned, 90);
    harness->Step();
    EXPECT_EQ(TextOf("FinalMoney"), "+90");
    EXPECT_EQ(UserData::Instance().GetLevel(), 2);
    EXPECT_EQ(engine::Prefs().GetInt(UserData::GemIndex), 1);

    // Continue pays the order and the next one begins.
    const engine::Ref<GameController> order = GameController::Instance;
    TapButton("ContinueButton");
    harness->Step();
    EXPECT_FALSE(order);
    ASSERT_TRUE(GameController::Instance);
    EXPECT_EQ(gc().currentStep(), Steps::CharacterOrder);
    EXPECT_EQ(UserData::Instance().GetMoney(), 190);
    EXPECT_EQ(MoneyProgress::moneyEarned, 0);
    EXPECT_EQ(GameController::CurGemIndex, 1);
    EXPECT_EQ(TextOf("Header"), "Order 2");

    // Every step reported its start and end.
    using SJ = StatisticJewelry;
    for (const std::string& report :
         {Flat(SJ::GroupCutting, SJ::CuttingStarted), Flat(SJ::GroupCutting, SJ::CuttingFinished),
          Flat(SJ::GroupMain, SJ::PolishStepStart), Flat(SJ::GroupPolish, SJ::PolishStarted),
          Flat(SJ::GroupPolish, SJ::PolishFinished), Flat(SJ::GroupInsertRing, SJ::InsertRingStarted),
          Flat(SJ::GroupInsertRing, SJ::InsertRingFinished)})
        EXPECT_EQ(ReportCount(report), 1) << report;
    EXPECT_EQ(ReportCount("{\"main\":{\"order_finish\":1}}"), 1);

    // The melting screen's reports, in the order they were made: the first
    // press of pouring, its release, the full mold, the ring.
    std::vector<std::size_t> at;
    const std::vector<std::string> lines = recorder->Summaries();
    for (const char* event : {"\"polish_finish\"", "\"8_pour_start\"", "\"6_melt_start\"", "\"9_pour_finish\"",
                              "\"7_melt_finish\"", "ap_insertRing_Started"}) {
        std::size_t i = 0;
        while (i < lines.size() && lines[i].find(event) == std::string::npos) ++i;
        ASSERT_LT(i, lines.size()) << event << " was not reported";
        at.push_back(i);
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
    EXPECT_EQ(ReportCount(Flat(SJ::GroupMelting, SJ::MeltingStarted)), 1);
    EXPECT_EQ(ReportCount(Flat(SJ::GroupMelting, SJ::MeltingFinished)), 1);
}

}  // namespace
}  // namespace flow_test
