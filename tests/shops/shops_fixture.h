// A new player in front of the shop: a new process on a new install (an
// empty in-memory store), a catalogue of ten contours and four polishing
// machines, and the two tabs built as the shop window builds them.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "cutting/stones_configs.h"
#include "cutting/user_stones.h"
#include "platform/engine.h"
#include "platform/memory_prefs.h"
#include "platform/platform.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "player/user_data.h"
#include "polishing/polish_machine_logic.h"
#include "shops/polish_shop_controller.h"
#include "shops/shop_contour_tab_controller.h"
#include "tests/support/game_harness.h"

namespace shops_test {

// Gives each shop test its own harness, with an engine and a store, and the builders for what the
// tabs need. A test makes the catalogue or the machines first, then sets ownership and coins, then
// builds the tab and steps a frame. The store and the player's data are reached through
// process-wide accessors, so tests and tabs see the same state without passing it around.
// References from the builders belong to the current engine and end with it, at SetUp, TearDown or
// a restart.
class ShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old harness goes before the new one is built; a plain assignment would build the new
        // one while the old still lived, and both use the same process-wide platform. Tests also
        // call SetUp midway to get another new player.
        harness.reset();
        harness = std::make_unique<test_support::GameHarness>();
    }
    void TearDown() override { harness.reset(); }

    engine::Engine& E() { return harness->engine(); }
    // Looked up on each call, because a restart puts another store in place; don't keep the
    // reference across one.
    static engine::IPreferences& Store() { return engine::Prefs(); }
    static int Money() { return UserData::Instance().GetMoney(); }
    static void SetMoney(int coins) { UserData::Instance().SetMoney(coins); }
    static std::vector<int> Owned() { return cutting::UserStones::Instance().GetUnlockedContours(); }

    engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
        engine::GameObject& child = E().CreateObject(name, &parent.transform());
        child.AddComponent<ui::RectTransform>();
        return child;
    }

    // Ten contours, each with its shop picture.
    void MakeContours(int count = 10) {
        // The build scope lasts to the end of the method, so it covers both adding the component
        // and filling its fields. The other builders do the same.
        auto scope = E().BeginBuild();
        auto& catalogue = E().CreateObject("Stones").AddComponent<cutting::StonesConfigs>();
        // A contour's id is its position in the list, and its picture is named after it, so a test
        // can tell which contour a tile shows: id 3 has "shop_3".
        for (int id = 0; id < count; ++id) {
            cutting::StonesConfigs::StoneConfig config;
            config.contourShop = std::make_shared<engine::Sprite>();
            config.contourShop->name = "shop_" + std::to_string(id);
            catalogue.stonesConfig.push_back(config);
        }
    }

    // The Contours tab on `page` (made active unless told otherwise).
    ShopContourTabController& MakeContourTab(bool active = true) {
        auto scope = E().BeginBuild();
        engine::GameObject& tile = E().CreateTemplate("Tile");
        tile.AddComponent<ui::RectTransform>();
        // The tests look these children up by name, so renaming one here breaks those lookups.
        for (const char* name : {"Background", "Contour", "UnlockedIcon"}) Child(tile, name).AddComponent<ui::Image>();
        engine::GameObject& page = E().CreateObject("ContoursPage");
        page.AddComponent<ui::RectTransform>();
        // Set before the tab component is added, so an inactive page is inactive from the
        // component's first moment.
        page.SetActive(active);
        auto& tab = page.AddComponent<ShopContourTabController>();
        tab.shapePrefab = &tile;
        tab.shapesContainer = &Child(page, "Grid").transform();
        engine::GameObject& buy = Child(page, "Buy");
        buy.AddComponent<ui::Image>();
        tab.buyButton = &buy.AddComponent<ui::Button>();
        tab.shapePrice = &Child(buy, "Price").AddComponent<ui::Text>();
        tab.allShapesUnlockedNotice = &Child(page, "Notice");
        // Two separate sprites without names: the tests tell them apart by pointer, so they must
        // not be shared.
        tab.unlockedIconActive = std::make_shared<engine::Sprite>();
        tab.unlockedIconInactive = std::make_shared<engine::Sprite>();
        return tab;
    }

    // Four machines; machine i's model is the template "Machine i".
    PolishMachineLogic& MakeMachines(int count = 4) {
        auto scope = E().BeginBuild();
        auto& logic = E().CreateObject("Tools").AddComponent<PolishMachineLogic>();
        // Indexed by the number of machines owned: a new player owns one and pays 800.
        logic.MachinePrices = {500, 800, 1200, 2000};
        for (int id = 0; id < count; ++id) {
            PolishMachineStruct record;
            // Id and list position agree, which the tests rely on when they index by id.
            record.Id = id;
            record.MachinePrefab = &E().CreateTemplate("Machine " + std::to_string(id));
            record.ShopOpenedElemSprite = std::make_shared<engine::Sprite>();
            logic.PolishMachinesList.push_back(record);
        }
        return logic;
    }

    // The tab keeps a pointer to `logic`, so both must belong to the same engine.
    PolishShopController& MakeToolsTab(PolishMachineLogic& logic) {
        auto scope = E().BeginBuild();
        engine::GameObject& tile = E().CreateTemplate("MachineTile");
        tile.AddComponent<ui::RectTransform>();
        auto& elem = tile.AddComponent<PolishShopMachineElem>();
        elem.NonOpenedImage = &Child(tile, "Closed");
        elem.NonOpenedRandomImage = &Child(tile, "Highlight");
        elem.CheckedMachineFrameImage = &Child(tile, "Frame");
        engine::GameObject& opened = Child(tile, "Opened");
        opened.AddComponent<ui::Image>();
        elem.OpenedButton = &opened.AddComponent<ui::Button>();
        // The template starts with its button hidden, so a tile's button can't be pressed until
        // the tile is shown as opened.
        opened.SetActive(false);
        engine::GameObject& page = E().CreateObject("ToolsPage");
        page.AddComponent<ui::RectTransform>();
        auto& shop = page.AddComponent<PolishShopController>();
        shop.PolishMachinesLogic = &logic;
        // Points at the component on the template, not at the template object.
        shop.PolishMachineElemPrefab = &elem;
        shop.PolishElemBtnsParentT = &Child(page, "Tiles").transform();
        engine::GameObject& button = Child(page, "OpenRandom");
        button.AddComponent<ui::Image>();
        shop.OpenNewRandomBtn = &button.AddComponent<ui::Button>();
        shop.OpenNewRandomBtnGroup = &button.AddComponent<ui::CanvasGroup>();
        engine::GameObject& text = Child(button, "Text");
        text.AddComponent<ui::Text>();
        shop.OpenNewRandomTextBtnOutLine = &text.AddComponent<ui::Outline>();
        engine::GameObject& price = Child(button, "Price");
        shop.OpenNewRandomPriceText = &price.AddComponent<ui::Text>();
        shop.OpenNewRandomPriceBtnOutLine = &price.AddComponent<ui::Outline>();
        // Entry 0 is the affordable colour and entry 1 the other; they differ so that a test can
        // see the switch.
        shop.OpenNewRandomBtnOutLineColors = {engine::Color{1, 0, 0, 1}, engine::Color{0, 0, 1, 1}};
        // The model's parent is an object of its own, outside the page.
        shop.MachineVisuzalizeParentT = &E().CreateObject("MachineView").transform();
        return shop;
    }

    // What a kill -9 leaves: the store as it is now (every write is durable
    // at once), then a new process on it, whose engine ends without a word
    // to the old one's components.
    void KillAndRestart() {
        const auto* store = dynamic_cast<const engine::MemoryPreferences*>(&Store());
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_NE(store, nullptr);
        // A copy taken before the old process ends, so whatever its components might write while
        // ending is not in it.
        const std::map<std::string, engine::PrefValue> disk = store->Values();
        harness->NewProcess();
        auto restarted = std::make_unique<engine::MemoryPreferences>();
        for (const auto& [key, value] : disk) restarted->Set(key, value);
        // Put in place after NewProcess and before the test builds anything, so the new objects
        // read the saved values.
        engine::Platform::Current().prefs = std::move(restarted);
    }

    void StepSeconds(float seconds) { harness->StepSeconds(seconds); }
    void Step(int frames = 1) { harness->Step(frames); }

    // Owns the engine, and with it the objects that the builders return by reference.
    std::unique_ptr<test_support::GameHarness> harness;
};

}  // namespace shops_test
