// Complex orders on a bare screen: when they come (never for "StonesOnly",
// after two ordinary orders otherwise), the stored slot and order moving on
// level by level and wrapping, a contour change touching only its slot, the
// swipe that sets a stone, the marker row, and a game ended between slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cutting/stones_configs.h"
#include "flow/complex_order_link.h"
#include "orders/complex_order_controller.h"
#include "orders/complex_order_progress.h"
#include "platform/mesh_renderer.h"
#include "player/storage.h"
#include "tests/orders/orders_fixture.h"

namespace orders_test {
namespace {

using Ids = std::vector<int>;

// A bare screen with one controller. Calling Build again stands for the next level: the controller
// is new, while the stored order, slot and stones carry over. NewProcess keeps the stored values
// too; SetUp starts from a fresh store.
class ComplexOrders : public OrdersTest {
protected:
    // Two orders: three slots (stones 1, 4, 1), then five (5, 0, 6, 0, 5).
    void Build(const char* group = UserData::StonesPlusOrdersGroup) {
        loads = 0;
        // Loading this screen only raises the counter, so a test can see that a reload was asked
        // for without building anything. The counter starts from zero at each Build.
        E().RegisterScreen("Release_Game", [this](engine::Engine&) { ++loads; });
        Store().SetString(UserData::ABTestGroup, group);
        // Held until Build returns, so the components are added and their fields filled within one
        // build.
        auto scope = E().BeginBuild();
        // Build may run many times in a test, so the catalogue is made only when there is none. A
        // stone's id is its position here: ten entries cover the ids 0 to 6 of the orders and the
        // 7 and 8 that tests switch to.
        if (!cutting::StonesConfigs::Instance) {
            auto& catalogue = E().CreateObject("Stones").AddComponent<cutting::StonesConfigs>();
            for (int id = 0; id < 10; ++id) {
                cutting::StonesConfigs::StoneConfig config;
                config.stonePrefab = &StoneTemplate();
                catalogue.stonesConfig.push_back(config);
            }
        }
        engine::GameObject& object = E().CreateObject("ComplexOrder");
        controller = &object.AddComponent<ComplexOrderController>();
        controller->complexOrders = {Order(ComplexOrderController::DecorType::Necklace, {1, 4, 1}),
                                     Order(ComplexOrderController::DecorType::Diadema, {5, 0, 6, 0, 5})};
        controller->decorationContainer = &E().CreateObject("Decorations").transform();
        controller->nextButton = &E().CreateObject("Next").AddComponent<ui::Button>();
        controller->doneButton = &E().CreateObject("Done").AddComponent<ui::Button>();
    }

    ComplexOrderController::ComplexOrder Order(ComplexOrderController::DecorType type, const Ids& stones) {
        ComplexOrderController::ComplexOrder order;
        order.decorType = type;
        engine::GameObject& decoration = E().CreateObject("Decoration");
        decoration.SetActive(false);
        for (std::size_t i = 0; i < stones.size(); ++i) {
            // The index is part of the name, giving Slot_0, StoneSpawn_0 and so on, one pair for
            // each stone; the tests find the parts by these names.
            E().CreateObject(ComplexOrderController::SlotName + std::to_string(i), &decoration.transform());
            E().CreateObject(ComplexOrderController::StoneSpawnName + std::to_string(i), &decoration.transform());
            // Every ordered stone gets a template of its own, hence a material of its own,
            // different from the catalogue's stone with the same id. The colour test relies on
            // this.
            order.stones.push_back({stones[i], &StoneTemplate()});
        }
        order.decoration = &decoration;
        return order;
    }

    // A stone as the catalogue makes them: shell, dirty layer, clean stone.
    engine::GameObject& StoneTemplate() {
        // The nesting matters: the clean stone is the first child of the first child of the shell,
        // and tests reach it by these indices, not by name.
        engine::GameObject& shell = E().CreateObject("Stone");
        shell.AddComponent<engine::MeshRenderer>();
        engine::GameObject& dirty = E().CreateObject("Reference", &shell.transform());
        dirty.AddComponent<engine::MeshRenderer>();
        // Each stone its own colour.
        E().CreateObject("Inside", &dirty.transform())
            .AddComponent<engine::MeshRenderer>()
            .sharedMaterials.push_back(std::make_shared<engine::Material>());
        shell.SetActive(false);
        return shell;
    }

    // The final screen's count of one ordinary order.
    static void FinishSingleOrder() { ComplexOrderController::CountSingleOrder(); }

    // One level of the complex order, from the handed-over stone to the
    // stone in its slot (no animator: the steps follow at once).
    void SetStoneIntoSlot() {
        controller->Initialize();
        // A failed assertion leaves only this helper, not the test that called it; the swipe is
        // then not made and the caller's own checks go on.
        ASSERT_TRUE(controller->checkSwipeToInsert());
        Swipe(120);
    }

    void Swipe(float down, float across = 0) {
        // Screen y grows upwards, so a positive down lowers y and a negative one swipes up; a
        // negative across goes left. The extra frame comes after the release, before a test looks
        // at the result.
        harness->Press({300, 600});
        harness->MoveTo({300 + across, 600 - down});
        harness->Release();
        harness->Step();
    }

    // Points to the controller of the latest Build; a pointer kept from before it would refer to
    // the previous level's.
    ComplexOrderController* controller = nullptr;
    int loads = 0;
};

TEST_F(ComplexOrders, StonesOnlyNeverGetsOneHoweverManyOrdersArePlayed) {
    Build(UserData::StonesOnlyGroup);
    // Eight is well past the two orders that are enough in the other group, so it is the group,
    // not the count, that holds the complex order back.
    for (int order = 0; order < 8; ++order) {
        EXPECT_FALSE(controller->IsComplexOrder()) << "after " << order << " orders";
        FinishSingleOrder();
    }
    EXPECT_EQ(ComplexOrderController::SingleOrdersCompleted(), 8) << "the count keeps growing";
    EXPECT_FALSE(IComplexOrder::InComplexOrder());
}

TEST_F(ComplexOrders, AFreshPlayerGetsOrderZeroAtTheThirdLevel) {
    Build();
    EXPECT_EQ(IComplexOrder::Instance(), controller);
    EXPECT_FALSE(controller->IsComplexOrder());
    FinishSingleOrder();
    EXPECT_FALSE(controller->IsComplexOrder());
    FinishSingleOrder();
    // The count must reach two: after none and after one ordinary order the answer is still no.
    // The assertion is fatal because the values below describe the order that now begins.
    ASSERT_TRUE(controller->IsComplexOrder());
    EXPECT_EQ(controller->OrderNumber(), 0);
    EXPECT_EQ(controller->OrderStoneId(), 0);
    EXPECT_EQ(controller->CurrentGemId(), 1);
    EXPECT_EQ(controller->ComplexOrderActualStones(), (Ids{1, 4, 1}));
}

TEST_F(ComplexOrders, SlotsFollowOneAnotherLevelByLevelThenTheNextOrderAndBackToTheFirst) {
    Build();
    struct Step {
        int order, slot, gem;
        bool next, done;
    };
    // Each row: the level's order and slot before the swipe, then which button shows.
    const Step steps[] = {{0, 0, 1, true, false}, {0, 1, 4, true, false}, {0, 2, 1, false, true},
                          {1, 0, 5, true, false}, {1, 1, 0, true, false}, {1, 2, 6, true, false},
                          {1, 3, 0, true, false}, {1, 4, 5, false, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE("order " + std::to_string(s.order) + " slot " + std::to_string(s.slot));
        Build();  // each level is a new load of the screen
        EXPECT_EQ(controller->OrderNumber(), s.order);
        EXPECT_EQ(controller->OrderStoneId(), s.slot);
        EXPECT_EQ(controller->CurrentGemId(), s.gem);
        // Setting the stone also moves the stored slot on, and after the last slot the order; the
        // next row's Build picks that up.
        SetStoneIntoSlot();
        EXPECT_EQ(controller->nextButton->gameObject().activeSelf(), s.next);
        EXPECT_EQ(controller->doneButton->gameObject().activeSelf(), s.done);
        if (s.done) {
            EXPECT_EQ(Storage::GetString(ComplexOrderController::ActualStonesKey, "?"), "");
        }
    }
    // Read from the controller of the eighth level, without another Build: the step from order 1
    // back to 0 was made when the last stone was set.
    EXPECT_EQ(controller->OrderNumber(), 0) << "after the last order of the catalogue";
    EXPECT_EQ(controller->OrderStoneId(), 0);
}

TEST_F(ComplexOrders, DoneStonesAreInPlaceWhenTheNextLevelBegins) {
    Build();
    SetStoneIntoSlot();
    Build();
    // The second level's Initialize puts the stones of earlier slots in place. Slot 0 was filled
    // by the level before, so its empty slot is hidden and its spawn point holds one stone; slot 1
    // is still open.
    controller->Initialize();
    engine::GameObject* decoration = controller->decoration();
    ASSERT_NE(decoration, nullptr);
    EXPECT_FALSE(decoration->transform().Find("Slot_0")->gameObject().activeSelf());
    EXPECT_TRUE(decoration->transform().Find("Slot_1")->gameObject().activeSelf());
    EXPECT_EQ(decoration->transform().Find("StoneSpawn_0")->childCount(), 1);
    EXPECT_EQ(decoration->transform().Find("StoneSpawn_1")->childCount(), 0);
    // The catalogue's stone, stripped to its clean stone in the ordered colour.
    engine::GameObject& stone = decoration->transform().Find("StoneSpawn_0")->GetChild(0).gameObject();
    // The outer shell has lost its renderer, so only what lies inside it can be seen.
    EXPECT_EQ(stone.GetComponent<engine::MeshRenderer>(), nullptr);
    // The same path as in the template: shell, dirty layer, clean stone. The materials are shared
    // pointers, so equality below means the very same material as the order's own template, not a
    // similar one.
    engine::GameObject& inner = stone.transform().GetChild(0).GetChild(0).gameObject();
    EXPECT_EQ(inner.GetComponent<engine::MeshRenderer>()->sharedMaterials,
              controller->complexOrders[0].stones[0].stonePrefab->transform().GetChild(0).GetChild(0).gameObject()
                  .GetComponent<engine::MeshRenderer>()->sharedMaterials);
}

TEST_F(ComplexOrders, OnlyADownwardSwipeOfTwentyFivePixelsSetsTheStone) {
    struct Row {
        float down, across;
        bool sets;
    };
    // 25 pixels down is enough, 24 is not. Only the downward part counts: 200 across with no drop
    // does nothing, while 60 down sets the stone even with 150 to the left.
    const Row rows[] = {{24, 0, false}, {-80, 0, false}, {0, 200, false}, {25, 0, true}, {60, -150, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.down) + " down, " + std::to_string(r.across) + " across");
        // A fresh store for each row: the row with 25 leaves slot 1 stored, and the last row would
        // otherwise start there and end at slot 2.
        SetUp();
        Build();
        controller->Initialize();
        Swipe(r.down, r.across);
        EXPECT_EQ(controller->OrderStoneId(), r.sets ? 1 : 0);
        // The controller waits for a swipe until one sets the stone, then stops waiting.
        EXPECT_EQ(controller->checkSwipeToInsert(), !r.sets);
    }
}

TEST_F(ComplexOrders, AContourChangeChangesOnlyTheCurrentSlot) {
    Build();
    SetStoneIntoSlot();
    Build();
    controller->ChangeOrderCurrentStone(7);
    // One stone is already set, so slot 1 is current and its 4 becomes 7. The stones on both
    // sides, one done and one still to come, keep their 1.
    EXPECT_EQ(controller->ComplexOrderActualStones(), (Ids{1, 7, 1}));
    EXPECT_EQ(controller->CurrentGemId(), 7);
}

TEST_F(ComplexOrders, QuittingBetweenSlotsKeepsTheOrderTheStonesAndTheClient) {
    Build();
    FinishSingleOrder();
    FinishSingleOrder();
    ComplexOrderController::SetOrderCharacterId(2);
    // Changes slot 0 before its stone is set, so the 8 expected after the restart shows that the
    // changed list was stored, not just the catalogue's {1, 4, 1}.
    controller->ChangeOrderCurrentStone(8);
    SetStoneIntoSlot();
    harness->NewProcess();
    Build();
    // Setting a stone in the middle of an order leaves the count of ordinary orders alone, so the
    // complex order goes on after the restart.
    EXPECT_TRUE(controller->IsComplexOrder());
    EXPECT_EQ(controller->OrderNumber(), 0);
    EXPECT_EQ(controller->OrderStoneId(), 1);
    EXPECT_EQ(controller->ComplexOrderActualStones(), (Ids{8, 4, 1}));
    EXPECT_EQ(ComplexOrderController::OrderCharacterId(), 2);
}

// The text over the next button counts the stones still to set, in the
// form the player's language takes for that count; each level shows its own.
TEST_F(ComplexOrders, TheNextStoneTextCountsTheStonesLeftInThePlayersLanguage) {
    struct Row {
        const char* language;
        const char* table;
        // Each level that leaves stones to set: the three-slot order, then the five-slot one.
        std::vector<std::string> starts;
    };
    const Row rows[] = {
        {"Russian", "ru.json",
         {"Осталось 2 камня", "Остался 1 камень", "Осталось 4 камня", "Осталось 3 камня", "Осталось 2 камня",
          "Остался 1 камень"}},
        {"Polish", "pl.json",
         {"Zostały 2 kamienie", "Został 1 kamień", "Zostały 4 kamienie", "Zostały 3 kamienie", "Zostały 2 kamienie",
          "Został 1 kamień"}},
        {"English", "en.json",
         {"2 more stones", "1 more stone ", "4 more stones", "3 more stones", "2 more stones", "1 more stone "}},
        {"Japanese", "ja.json", {"石はあと2個", "石はあと1個", "石はあと4個", "石はあと3個", "石はあと2個", "石はあと1個"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        SetUp();
        UseShippedTable(row.language, row.table);
        std::vector<std::string> shown;
        // Eight levels play both orders through. The last slot of each leaves nothing to count, so
        // six texts remain: 2, 1 for the first order and 4, 3, 2, 1 for the second.
        for (int level = 0; level < 8; ++level) {
            Build();
            // Each Build makes a new controller, so the label has to be attached again, before the
            // swipe that fills it.
            controller->nextGemLabel = &E().CreateObject("NextGemLabel").AddComponent<ui::Text>();
            SetStoneIntoSlot();
            if (controller->nextButton->gameObject().activeSelf()) shown.push_back(controller->nextGemLabel->text);
        }
        ASSERT_EQ(shown.size(), row.starts.size());
        // Only the start is compared, as the text may go on. The space ending "1 more stone "
        // keeps the plural "1 more stones" from passing.
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_TRUE(shown[i].starts_with(row.starts[i])) << "level " << i << ": \"" << shown[i] << "\"";
    }
}

TEST_F(ComplexOrders, NextReloadsTheScreenForTheNextSlot) {
    Build();
    SetStoneIntoSlot();
    ASSERT_TRUE(controller->nextButton->Press());
    harness->Step();
    EXPECT_EQ(loads, 1);
}

TEST_F(ComplexOrders, DoneTellsTheGameScreen) {
    Build();
    int done = 0;
    controller->onOrderDone.Subscribe([&] { ++done; });
    // Shown by hand, since the order is still at its first slot: this tests the button and its
    // event alone, not the way an order gets finished.
    controller->doneButton->gameObject().SetActive(true);
    controller->doneButton->Press();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(controller->doneButton->interactable());
}

TEST_F(ComplexOrders, StoredValuesOutsideTheCatalogueReadAsTheFirst) {
    Build();
    // With two orders the valid numbers are 0 and 1, so a stored 9 reads as 0.
    Store().SetInt(ComplexOrderController::OrderNumberKey, 9);
    EXPECT_EQ(controller->OrderNumber(), 0);
    controller->SetOrderNumber(2);
    // The setter corrects the number before storing it: 2 is stored as 0. The default of -1 would
    // show up if nothing had been stored.
    EXPECT_EQ(Storage::GetInt(ComplexOrderController::OrderNumberKey, -1), 0);
    Store().SetInt(ComplexOrderController::OrderStoneIdKey, 3);
    EXPECT_EQ(controller->OrderStoneId(), 0) << "order 0 has three slots";
    // One entry that is no number discards the whole list, and the catalogue's stones of the
    // current order are used instead.
    Store().SetString(ComplexOrderController::ActualStonesKey, "1,x");
    EXPECT_EQ(controller->ComplexOrderActualStones(), (Ids{1, 4, 1}));
}

TEST_F(ComplexOrders, TheEndOfAComplexOrderIsReadOnce) {
    Build();
    EXPECT_FALSE(controller->IsComplexOrderCompleted());
    controller->SetSingleOrdersCompleted(0);
    // Setting the count to 0 marks a complex order as ended. The first read returns the mark and
    // clears it, so a caller that needs the answer twice has to keep it.
    EXPECT_TRUE(controller->IsComplexOrderCompleted());
    EXPECT_FALSE(controller->IsComplexOrderCompleted());
}

TEST_F(ComplexOrders, MarkerRowShowsTheFilledSlots) {
    auto& row = E().CreateObject("Row").AddComponent<ComplexOrderProgress>();
    row.stepSpriteDone = std::make_shared<engine::Sprite>();
    row.stepSpriteUndone = std::make_shared<engine::Sprite>();
    // Fill amounts by the last filled marker: two filled slots take the entry at index 1, which is
    // 0.25, so the bar ends at the second marker.
    row.stepsFill = {0, 0.25f, 0.5f, 0.75f, 1};
    row.progressFill = &E().CreateObject("Fill").AddComponent<ui::Image>();
    for (int i = 0; i < 5; ++i) {
        engine::GameObject& step = E().CreateObject("Step");
        E().CreateObject("Open", &step.transform());
        row.steps.emplace_back(&step.AddComponent<ui::Image>());
    }
    row.SetProgress(2, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(row.steps[i]->sprite, i < 2 ? row.stepSpriteDone : row.stepSpriteUndone) << i;
        // The child shows on open steps only: with two of five filled it is hidden on steps 0 and
        // 1 and visible on 2, 3 and 4.
        EXPECT_EQ(row.steps[i]->transform().GetChild(0).gameObject().activeSelf(), i >= 2) << i;
    }
    EXPECT_FLOAT_EQ(row.progressFill->fillAmount, 0.25f);
}

}  // namespace
}  // namespace orders_test
