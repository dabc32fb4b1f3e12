// The game screen as built: every reference its controllers need is filled,
// the services and catalogues are in place, and the texts follow the system
// language.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "analytics/statistic.h"
#include "cutting/contour_picker_widget.h"
#include "cutting/screen_line_renderer.h"
#include "cutting/stones_configs.h"
#include "flow/final_screen_controller.h"
#include "flow/money_progress.h"
#include "flow/order_screen_controller.h"
#include "flow/progressbar_controller.h"
#include "polishing/polish_machine.h"
#include "tests/content/release_game/release_game_fixture.h"
#include "ui/localization_manager.h"

namespace release_game_test {
namespace {

using Check = std::pair<const char*, std::function<bool(const GameController&)>>;

template <class T>
bool Set(const engine::Ref<T>& ref) {
    return static_cast<bool>(ref);
}
bool Set(const std::shared_ptr<engine::Sprite>& sprite) { return static_cast<bool>(sprite); }
bool Set(const GameController::ObjectList& list) {
    if (list.empty()) return false;
    for (const auto& object : list)
        if (!object) return false;
    return true;
}

// Every scene reference of the game controller, except those of screens that
// are not on the game screen yet: melting (meltingObjects), complex orders
// (decorationStepObjects, ComplexClientOrderPreview, ComplexOrderContainer),
// the polishing-machine shop (PolishShopBtn, PolishShopScreen) and the tools
// picker (chooseToolTutor).
const std::vector<Check>& ControllerReferences() {
#define REF(field) Check{#field, [](const GameController& g) { return Set(g.field); }}
    static const std::vector<Check> checks{
        REF(orderObjects), REF(sharpObjects), REF(polishObjects), REF(insertStepObjects), REF(sellObjects),
        REF(finalObjects), REF(directionalLightForCharacter), REF(directionalLightForOthers), REF(headerText),
        REF(background), REF(backgroundSecondSprite), REF(polishButton), REF(restartButton), REF(FailReplayButton),
        REF(takeCashButton), REF(vibroButton), REF(vibroImage), REF(vibroOnSprite), REF(vibroOffSprite),
        REF(resetButton), REF(doneButton), REF(grindButton), REF(GameUI), REF(GameCommonObjects), REF(GameScreens),
        REF(swipeToPlayHint), REF(polishTutorial), REF(swipeToInsertHint), REF(chooseFormTooltip),
        REF(sparksAnimator), REF(sparksPS), REF(GlowPS), REF(ConfettiPS), REF(insertGlowPS), REF(bigRocksExplosion),
        REF(rockPartsPS), REF(CfxRingConnection), REF(FinishPolishPSTransform), REF(cameraAnimator),
        REF(characterContainer), REF(stoneSpawn), REF(stoneRotation), REF(ringSpawn), REF(stoneContainerAnimator),
        REF(stoneContour), REF(outerFigureName), REF(cutProgressBar), REF(cutProgressText), REF(screenLineRenderer),
        REF(greatText), REF(greatTextImage), REF(greatTextAC), REF(StonePreviewHolder), REF(RingPreviewHolder),
        REF(orderContainer), REF(colorQualitySlider), REF(cutQualitySlider), REF(purityQualitySlider),
        REF(moneyText), REF(buttonMoneyValue)};
#undef REF
    return checks;
}

TEST_F(ReleaseGameTest, EveryGameControllerReferenceIsFilled) {
    Load();
    ASSERT_TRUE(GameController::Instance);
    for (const auto& [name, filled] : ControllerReferences()) EXPECT_TRUE(filled(gc())) << name;
    // The two ring-connection effects and the first two order objects the
    // stone build shows.
    EXPECT_EQ(gc().CfxRingConnection.size(), 2u);
    EXPECT_GE(gc().orderObjects.size(), 2u);
    // The level start found the camera the controller moves and built the stone.
    ASSERT_TRUE(gc().stone);
    EXPECT_EQ(gc().stone->tag, "DirtyStone");
    EXPECT_TRUE(gc().stoneReference && gc()._stoneReferenceInside && gc()._cutCollider);
    EXPECT_EQ(gc().currentStep(), GameController::Steps::CharacterOrder);
}

TEST_F(ReleaseGameTest, EveryOtherControllerOfTheScreenIsWired) {
    Load();
    // Long-lived services.
    ASSERT_NE(Statistics::Statistic::Instance(), nullptr);
    ASSERT_TRUE(BaseModule::LocalizationManager::Instance);
    EXPECT_GT(BaseModule::LocalizationManager::Instance->size(), 0u);

    const OrderScreenController* order = OrderScreenController::Instance.get();
    ASSERT_NE(order, nullptr);
    EXPECT_TRUE(order->ClientOrderPreview && order->StonePreviewHolder && order->RingPreviewHolder);
    EXPECT_TRUE(order->orderNumber && order->characterContainerAC && order->characterContainer && order->table);
    EXPECT_GE(order->chars.size(), 4u);
    for (const auto& client : order->chars) {
        ASSERT_TRUE(client);
        const auto* animator = client->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        for (const char* trigger : {"Walk", "Idle", "Good", "Bad"})
            EXPECT_NE(animator->controller->FindParameter(trigger), nullptr) << client->name << " " << trigger;
    }

    ASSERT_TRUE(MoneyProgress::Instance);
    const MoneyProgress& money = *MoneyProgress::Instance;
    EXPECT_TRUE(money.slider && money.stepMoney && money.newMoney && money.newMoneyText && money.animator);
    ASSERT_TRUE(ProgressbarController::Instance);
    const ProgressbarController& steps = *ProgressbarController::Instance;
    EXPECT_TRUE(steps.slider && steps.currentStepPrefab && steps.completedStepPrefab);
    EXPECT_EQ(steps.stepIcons.size(), 5u);

    // The polishing machine and the final screen wait in their step groups.
    const PolishMachine* machine = E().FindObjectOfType<PolishMachine>(true);
    ASSERT_NE(machine, nullptr);
    EXPECT_TRUE(machine->maskTexture && machine->sellButton && machine->progressSlider && machine->progressText &&
                machine->polishTutorial && machine->PolishMachinesConfig && machine->FinishPS && machine->GarbagePS);
    ASSERT_TRUE(machine->PolishMachinesConfig);
    const PolishMachineLogic& tools = *machine->PolishMachinesConfig;
    ASSERT_GE(tools.PolishMachinesList.size(), 4u);
    EXPECT_EQ(tools.toolsSprites.size(), tools.PolishMachinesList.size());
    EXPECT_EQ(tools.toolsSihlouettes.size(), tools.PolishMachinesList.size());
    EXPECT_FALSE(tools.MachinePrices.empty());
    for (std::size_t i = 0; i < tools.PolishMachinesList.size(); ++i) {
        EXPECT_EQ(tools.PolishMachinesList[i].Id, static_cast<int>(i));
        EXPECT_TRUE(tools.PolishMachinesList[i].MachinePrefab);
    }
    const FinalScreenController* final = E().FindObjectOfType<FinalScreenController>(true);
    ASSERT_NE(final, nullptr);
    EXPECT_TRUE(final->tableWrap && final->characterWrap && final->continueButton && final->moneyValue &&
                final->finalText && final->finalRingView && final->ringPreviewHolder && final->stonePreviewHolder);

    const auto* lines = E().FindObjectOfType<cutting::ScreenLineRenderer>(true);
    ASSERT_NE(lines, nullptr);
    EXPECT_TRUE(lines->graphicRaycaster && lines->imageRectTransform && lines->canvasScaler && lines->mouseTrail);

    const auto* picker = E().FindObjectOfType<ContourPickerWidget>(true);
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->items.size(), 4u);
    for (const auto& item : picker->items) {
        EXPECT_TRUE(item.itemButton && item.border && item.contour);
        EXPECT_NE(item.itemButton->GetComponent<AdsModule::AdPlacementHolder>(), nullptr);
    }
    EXPECT_TRUE(picker->items[2].adsIcon && picker->items[3].adsIcon);
}

// The table comes from the system language; a language without a table of
// its own reads the English one.
TEST_F(ReleaseGameTest, SystemLanguagePicksTheTexts) {
    struct Case {
        const char* language;
        const char* header;
        const char* shape;
    };
    for (const Case& c : {Case{"English", "Order 1", "Round"}, Case{"Russian", "Заказ 1", "Круг"},
                          Case{"German", "Order 1", "Round"}}) {
        SCOPED_TRACE(c.language);
        TearDown();
        language = c.language;
        SetUp();
        LoadToCut();
        ASSERT_EQ(gc().currentStep(), GameController::Steps::Sharp);
        EXPECT_EQ(gc().outerFigureName->text, c.shape);
        const OrderScreenController* order = E().FindObjectOfType<OrderScreenController>(true);
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->orderNumber->text, c.header);
    }
}

}  // namespace
}  // namespace release_game_test
