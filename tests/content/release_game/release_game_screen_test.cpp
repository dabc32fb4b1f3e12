// The game screen as built: every reference its controllers need is filled,
// the services and catalogues are in place, and the texts follow the system
// language.
#include <string>
#include <vector>

#include "analytics/statistic.h"
#include "cutting/contour_picker_widget.h"
#include "cutting/screen_line_renderer.h"
#include "cutting/stones_configs.h"
#include "flow/final_screen_controller.h"
#include "flow/money_progress.h"
#include "flow/order_screen_controller.h"
#include "flow/progressbar_controller.h"
#include "melting/materials_manager.h"
#include "melting/melting_screen_controller.h"
#include "melting/metall_picker_widget.h"
#include "orders/chest_popup_controller.h"
#include "orders/coins_spawner.h"
#include "orders/complex_order_controller.h"
#include "orders/complex_order_progress.h"
#include "orders/decors_configs.h"
#include "orders/keys_container_controller.h"
#include "orders/keys_manager.h"
#include "orders/user_decors.h"
#include "platform/log.h"
#include "platform/sprite_renderer.h"
#include "polishing/polish_machine.h"
#include "polishing/tools_picker_widget.h"
#include "tests/content/release_game/release_game_fixture.h"
#include "tests/support/field_access.h"
#include "ui/localization_manager.h"

namespace release_game_test {
namespace {

using Names = std::vector<std::string>;

// The game controller's references of screens that are not on the game screen
// Every declared reference, asset and list of the game controller is filled.
const Names kControllerLeftEmpty{};

// The shipped file builds without one error: every object, component, field
// and asset it names is known, and no registration is made twice.
TEST_F(ReleaseGameTest, ShippedScreenFileLoadsWithoutErrors) {
    Load();
    for (const engine::LogRecord& r : engine::Logger::Records())
        EXPECT_NE(r.level, engine::LogLevel::Error) << r.message;
}

TEST_F(ReleaseGameTest, EveryGameControllerReferenceIsFilled) {
    Load();
    ASSERT_TRUE(GameController::Instance);
    EXPECT_EQ(test_support::EmptyFields(gc()), kControllerLeftEmpty);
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

    // Every declared reference, asset and list of each controller is filled,
    // except those of screens that are not here yet.
    auto* machine = E().FindObjectOfType<PolishMachine>(true);
    ASSERT_NE(machine, nullptr);
    const struct {
        const char* controller;
        engine::Component* component;
        Names leftEmpty;
    } controllers[] = {
        {"order screen", OrderScreenController::Instance.get(), {}},
        {"money bar", MoneyProgress::Instance.get(), {}},
        {"step progress bar", ProgressbarController::Instance.get(), {}},
        // The machine makes the tool model itself when its step starts.
        {"polishing machine", machine, {"CurrentMachineGO"}},
        {"tools catalogue", machine->PolishMachinesConfig.get(), {}},
        {"final screen", E().FindObjectOfType<FinalScreenController>(true), {}},
        {"decorations catalogue", DecorsConfigs::Instance.get(), {}},
        {"cut-line input", E().FindObjectOfType<cutting::ScreenLineRenderer>(true), {}},
        {"contour picker", E().FindObjectOfType<ContourPickerWidget>(true), {}},
        {"tools picker", E().FindObjectOfType<ToolsPickerWidget>(true), {}},
        {"stone catalogue", E().FindObjectOfType<cutting::StonesConfigs>(true), {}},
        {"melting screen", E().FindObjectOfType<MeltingScreenController>(true), {}},
        {"metal picker", E().FindObjectOfType<MetallPickerWidget>(true), {}},
        {"metal tables", E().FindObjectOfType<MaterialsManager>(true), {}},
        {"coin burst", E().FindObjectOfType<orders::CoinsSpawner>(true), {}},
        // The order previews are copies of the decorations, not pictures.
        {"complex orders", ComplexOrderController::Instance.get(), {"orderPreviewSprites"}},
        {"keys", KeysManager::Instance.get(), {}},
        {"chest popup", E().FindObjectOfType<ChestPopupController>(true), {}},
        {"keys counter", E().FindObjectOfType<KeysContainerController>(true), {}},
        {"slot markers", E().FindObjectOfType<ComplexOrderProgress>(true), {}},
    };
    for (const auto& c : controllers) {
        SCOPED_TRACE(c.controller);
        ASSERT_NE(c.component, nullptr);
        EXPECT_EQ(test_support::EmptyFields(*c.component), c.leftEmpty);
    }

    const OrderScreenController* order = OrderScreenController::Instance.get();
    EXPECT_GE(order->chars.size(), 4u);
    for (const auto& client : order->chars) {
        ASSERT_TRUE(client);
        const auto* animator = client->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        for (const char* trigger : {"Walk", "Idle", "Good", "Bad"})
            EXPECT_NE(animator->controller->FindParameter(trigger), nullptr) << client->name << " " << trigger;
    }

    EXPECT_EQ(ProgressbarController::Instance->stepIcons.size(), 5u);

    // The polishing machine and the final screen wait in their step groups.
    const PolishMachineLogic& tools = *machine->PolishMachinesConfig;
    ASSERT_GE(tools.PolishMachinesList.size(), 4u);
    EXPECT_EQ(tools.toolsSprites.size(), tools.PolishMachinesList.size());
    EXPECT_EQ(tools.toolsSihlouettes.size(), tools.PolishMachinesList.size());
    EXPECT_FALSE(tools.MachinePrices.empty());
    for (std::size_t i = 0; i < tools.PolishMachinesList.size(); ++i)
        EXPECT_EQ(tools.PolishMachinesList[i].Id, static_cast<int>(i));

    const auto* picker = E().FindObjectOfType<ContourPickerWidget>(true);
    ASSERT_EQ(picker->items.size(), 4u);
    for (const auto& item : picker->items)
        EXPECT_NE(item.itemButton->GetComponent<AdsModule::AdPlacementHolder>(), nullptr);

    // The tools picker lends tools from its last three items.
    const auto* toolsPicker = E().FindObjectOfType<ToolsPickerWidget>(true);
    ASSERT_EQ(toolsPicker->items.size(), 4u);
    EXPECT_EQ(toolsPicker->toolsConfig.get(), machine->PolishMachinesConfig.get());
    for (std::size_t i = 1; i < toolsPicker->items.size(); ++i)
        EXPECT_NE(toolsPicker->items[i].itemButton->GetComponent<AdsModule::AdPlacementHolder>(), nullptr) << i;

    // Four metals in every table; the two special golds behind the rewarded
    // video of the metal picker, the screen animator's clips calling back.
    const auto* metals = E().FindObjectOfType<MaterialsManager>(true);
    EXPECT_EQ(metals->metallMaterials.size(), 4u);
    EXPECT_EQ(metals->lavaMaterials.size(), 4u);
    EXPECT_EQ(metals->lavaFallMaterials.size(), 4u);
    const auto* metalPicker = E().FindObjectOfType<MetallPickerWidget>(true);
    ASSERT_EQ(metalPicker->items.size(), 4u);
    EXPECT_GE(metalPicker->sprites.size(), 4u);
    for (int i : {2, 3}) {
        const auto* holder = metalPicker->items[i].itemButton->GetComponent<AdsModule::AdPlacementHolder>();
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->placementName, "Rewarded_metal_picker");
    }
    const auto* melting = E().FindObjectOfType<MeltingScreenController>(true);
    const auto& screen = *melting->screenAnimator->controller;
    for (const char* state : {"Melting", "Filling", "ShowRing"}) ASSERT_NE(screen.FindState(state), nullptr) << state;
    EXPECT_EQ(screen.FindState("Filling")->speedParameter, "PlaySpeed");
    EXPECT_EQ(screen.FindState("Filling")->clip->events.back().functionName, "OnFillingFinished");
    EXPECT_EQ(screen.FindState("Melting")->clip->events.back().functionName, "OnBarsMelted");
    for (const char* trigger : {"ZoomIn", "ZoomOut"})
        EXPECT_NE(melting->cameraAnimator->controller->FindParameter(trigger), nullptr) << trigger;
}

// Every decoration has its two pictures, and the owned ones stand on the
// order screen's table where the catalogue places them, in unlock order.
TEST_F(ReleaseGameTest, TheOwnedDecorationsStandOnTheTable) {
    engine::Prefs().SetString(UserDecors::UserDecorsKey, "5,0,2");
    Load();
    const DecorsConfigs* catalogue = DecorsConfigs::Instance.get();
    ASSERT_NE(catalogue, nullptr);
    ASSERT_GE(catalogue->decors.size(), 8u);
    ASSERT_EQ(catalogue->spritesForChests.size(), catalogue->decors.size());
    for (int id : DecorsConfigs::GetAllIds()) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(DecorsConfigs::GetSprite(id));
        EXPECT_TRUE(DecorsConfigs::GetSpriteForChests(id));
        EXPECT_GT(DecorsConfigs::GetDropPopupScale(id).x, 0.0f);
    }

    engine::Transform& table = OrderScreenController::Instance->table->transform();
    std::vector<engine::Transform*> placed;
    for (int i = 0; i < table.childCount(); ++i)
        if (table.GetChild(i).gameObject().GetComponent<engine::SpriteRenderer>()) placed.push_back(&table.GetChild(i));
    ASSERT_EQ(placed.size(), 3u);
    const int owned[] = {5, 0, 2};
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(owned[i]);
        EXPECT_EQ(placed[i]->localPosition, DecorsConfigs::GetPositionOnTable(owned[i]));
        EXPECT_EQ(placed[i]->gameObject().GetComponent<engine::SpriteRenderer>()->sprite, DecorsConfigs::GetSprite(owned[i]));
    }
}

// The table comes from the system language; a language without a table of
// its own reads the English one.
TEST_F(ReleaseGameTest, SystemLanguagePicksTheTexts) {
    struct Case {
        const char* language;
        const char* header;
        const char* shape;
    };
    // Ukrainian and German have their own tables; Belarusian reads the
    // Russian one and a language without a table the English one, the
    // contour names too.
    for (const Case& c : {Case{"English", "Order 1", "Round"}, Case{"Russian", "Заказ 1", "Круг"},
                          Case{"Ukrainian", "Замовлення 1", "Коло"}, Case{"Belarusian", "Заказ 1", "Круг"},
                          Case{"German", "Auftrag 1", "Rund"}, Case{"Dutch", "Order 1", "Round"}}) {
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

// The melting step's title comes from the table too, in the table's font.
TEST_F(ReleaseGameTest, TheMeltingTitleFollowsTheLanguage) {
    for (auto [lang, title] : {std::pair{"English", "MELT"}, {"Russian", "ПЛАВИМ"}, {"Japanese", "溶かそう"}}) {
        SCOPED_TRACE(lang);
        TearDown();
        language = lang;
        SetUp();
        LoadToCut();
        gc().InvokeMeltingStep();
        ASSERT_TRUE(StepUntil([&] { return gc().headerText->text == title; }, 2.0f)) << gc().headerText->text;
    }
}

}  // namespace
}  // namespace release_game_test
