// A new player for the orders tests: a new process on a new install (an
// empty in-memory store), with helpers that build a decorations catalogue
// and a tools catalogue and finish orders as the final screen counts them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orders/decors_configs.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "player/user_data.h"
#include "platform/resources.h"
#include "polishing/polish_machine_logic.h"
#include "tests/support/game_harness.h"
#include "ui/localization_manager.h"

namespace orders_test {

class OrdersTest : public ::testing::Test {
protected:
    // Table tests call it again to start each row afresh; the old process
    // ends before the new one starts.
    void SetUp() override {
        harness.reset();
        harness = std::make_unique<test_support::GameHarness>();
    }
    void TearDown() override {
        harness.reset();
        engine::Device::Reset();
        engine::Resources::SetFolder(engine::Resources::DefaultFolder);
    }

    engine::Engine& E() { return harness->engine(); }
    static engine::IPreferences& Store() { return engine::Prefs(); }

    // A catalogue of `count` decorations, decoration i standing at x = i.
    DecorsConfigs& MakeDecors(int count) {
        auto scope = E().BeginBuild();  // Awake reads the records once they are set
        auto& catalogue = E().CreateObject("Decors").AddComponent<DecorsConfigs>();
        for (int id = 0; id < count; ++id) {
            DecorsConfigs::DecorData record;
            record.sprite = std::make_shared<engine::Sprite>();
            record.tablePosition = {static_cast<float>(id), 0.1f, -0.5f};
            record.dropPopupScale = {2, 2, 1};
            catalogue.decors.push_back(record);
            catalogue.spritesForChests.push_back(std::make_shared<engine::Sprite>());
        }
        return catalogue;
    }

    // A tools catalogue of `count` tools; tool 0 is owned from the start.
    PolishMachineLogic& MakeTools(int count) {
        auto& logic = E().CreateObject("Tools").AddComponent<PolishMachineLogic>();
        for (int id = 0; id < count; ++id) {
            PolishMachineStruct record;
            record.Id = id;
            logic.PolishMachinesList.push_back(record);
        }
        return logic;
    }

    // `orders` more final screens opened: the progress level moves on.
    static void FinishOrders(int orders) {
        UserData& user = UserData::Instance();
        user.SetProgressLevel(user.ProgressLevel() + orders);
    }

    // The game's own table `file` ("ru.json") loaded for a player whose
    // system language is `language`.
    void UseShippedTable(const char* language, const std::string& file) {
        engine::Device::SetSystemLanguage(language);
        engine::Resources::SetFolder(JEWELRY_CONTENT_DATA);
        auto scope = E().BeginBuild();
        auto& manager = E().CreateObject("LocalizationManager").AddComponent<BaseModule::LocalizationManager>();
        manager.texts = {{{language}, "localization/" + file.substr(0, file.find('.')), nullptr, "", ""}};
    }

    std::unique_ptr<test_support::GameHarness> harness;
};

}  // namespace orders_test
