// The tools picker on the polish step's bare screen (polish_fixture.h): the
// four items it offers, free and rewarded picks, and what a pick changes.
#include "polishing/tools_picker_widget.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ads/ads_manager_link.h"
#include "player/storage.h"
#include "player/user_data.h"
#include "tests/polishing/polish_fixture.h"
#include "tests/support/scripted_ads.h"

namespace polish_test {
namespace {

using AdsModule::AdStatus;

constexpr int kLastTool = 3;

struct PickerOptions {
    int ownedMask = 1;   // "opened_machines_ids"
    int toolCount = 4;   // the fixture's catalogue is cut down to this
    bool withAds = true;
    std::vector<int> multipliers{1, 2, 2, 3};
};

class ToolsPicker : public PolishStep {
protected:
    // The polish step's screen with a picker of four items; the picker and
    // the machine start with the first frame.
    void BuildPicker(PickerOptions options = {}) {
        Storage::SetInt(PolishMachineLogic::OpenedMachinesIdsKey, options.ownedMask);
        Build();
        logic->PolishMachinesList.resize(static_cast<std::size_t>(options.toolCount));
        for (int id = 0; id < options.toolCount; ++id) {
            auto sprite = std::make_shared<engine::Sprite>();
            sprite->name = "tool_" + std::to_string(id);
            logic->toolsSprites.push_back(sprite);
        }
        tutor = &e->CreateObject("ChooseToolTutor");
        controller->chooseToolTutor = tutor;
        toolsPicker->toolsConfig = logic;
        for (int i = 0; i < ToolsPickerWidget::ItemCount; ++i) {
            ToolsPickerWidget::ItemData item;
            auto& button = e->CreateObject("Item" + std::to_string(i + 1), &toolsPicker->transform());
            item.itemButton = &button.AddComponent<ui::Button>();
            button.AddComponent<AdsModule::AdPlacementHolder>().placementName = "tools_" + std::to_string(i + 1);
            item.border = &e->CreateObject("Border", &button.transform());
            item.icon = &e->CreateObject("Icon", &button.transform()).AddComponent<ui::Image>();
            item.moneyMultiplier = options.multipliers[static_cast<std::size_t>(i)];
            auto& badge = e->CreateObject("AdsIcon", &button.transform());
            badge.SetActive(false);
            item.adsIcon = &badge;
            toolsPicker->items.push_back(item);
        }
        if (options.withAds) AdsModule::AdsManagerLink::Register(ads, e->CreateObject("AdsManager"));
        Begin();
    }

    void Click(int item) { ASSERT_TRUE(toolsPicker->items[item].itemButton->Press()) << "item " << item + 1; }
    bool Badge(int item) const { return toolsPicker->items[item].adsIcon->activeSelf(); }
    bool Shown(int item) const { return toolsPicker->items[item].itemButton->gameObject().activeSelf(); }
    bool Interactable(int item) const { return toolsPicker->items[item].itemButton->interactable(); }
    std::string Icon(int item) const {
        const auto& sprite = toolsPicker->items[item].icon->sprite;
        return sprite ? sprite->name : "";
    }
    int Bordered() const {
        int found = -1;
        for (int i = 0; i < ToolsPickerWidget::ItemCount; ++i)
            if (toolsPicker->items[i].border->activeSelf()) {
                EXPECT_EQ(found, -1) << "two borders";
                found = i;
            }
        return found;
    }
    // The stored current tool; nullopt while none is stored.
    static std::optional<int> StoredTool() {
        const int stored = Storage::GetInt(PolishMachineLogic::CurMachineIdKey, -1);
        return stored < 0 ? std::nullopt : std::optional<int>(stored);
    }
    int ErrorsMentioning(const std::string& text) const { return engine::Logger::Count(engine::LogLevel::Error, text); }

    test_support::ScriptedAds ads;
    engine::GameObject* tutor = nullptr;
};

// ---- what the items offer ----

TEST_F(ToolsPicker, NewPlayerSeesTheOwnedToolThenThreeToolsBehindAds) {
    std::set<int> second;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        TearDown();
        SetUp();
        engine::Random::Shared().Seed(seed);
        BuildPicker();
        EXPECT_EQ(toolsPicker->itemTool(0), 0);
        const int middle = toolsPicker->itemTool(1);
        ASSERT_TRUE(middle == 1 || middle == 2) << middle;
        EXPECT_EQ(toolsPicker->itemTool(2), 3 - middle);
        EXPECT_EQ(toolsPicker->itemTool(3), kLastTool);
        second.insert(middle);
        EXPECT_FALSE(toolsPicker->itemBehindAd(0));
        EXPECT_FALSE(Badge(0));
        EXPECT_TRUE(toolsPicker->itemUnlocked(0));
        for (int item : {1, 2, 3}) {
            EXPECT_TRUE(toolsPicker->itemBehindAd(item)) << item;
            EXPECT_FALSE(toolsPicker->itemUnlocked(item)) << item;
            EXPECT_TRUE(Badge(item)) << item;
        }
        for (int item = 0; item < 4; ++item)
            EXPECT_EQ(Icon(item), "tool_" + std::to_string(toolsPicker->itemTool(item)));
        EXPECT_EQ(Bordered(), 0);
    }
    EXPECT_EQ(second, (std::set<int>{1, 2}));
}

TEST_F(ToolsPicker, OwnerOfEveryToolGetsTwoFreeItemsAndAnAdForTheLast) {
    BuildPicker({.ownedMask = 0b1111});
    for (int item : {1, 2}) {
        EXPECT_FALSE(toolsPicker->itemBehindAd(item)) << item;
        EXPECT_TRUE(toolsPicker->itemUnlocked(item)) << item;
        EXPECT_FALSE(Badge(item)) << item;
        EXPECT_NE(toolsPicker->itemTool(item), 0);
    }
    EXPECT_NE(toolsPicker->itemTool(1), toolsPicker->itemTool(2));
    EXPECT_TRUE(toolsPicker->itemBehindAd(3));
    EXPECT_TRUE(Badge(3));
}

// ---- picks ----

struct PickCase {
    const char* name;
    int ownedMask;
    int item;
    std::optional<AdStatus> answer;  // for an item behind an ad
    bool taken;                      // the item's tool is in use afterwards
    bool stored;                     // ... and stored as the player's current tool
};

class ToolsPickerPicks : public ToolsPicker, public ::testing::WithParamInterface<PickCase> {};

TEST_P(ToolsPickerPicks, ChangeTheToolAsTheyShould) {
    const PickCase& c = GetParam();
    BuildPicker({.ownedMask = c.ownedMask});
    const int tool = toolsPicker->itemTool(c.item);
    Click(c.item);
    if (c.answer) {
        ASSERT_EQ(ads.requests.size(), 1u);
        ads.Answer(*c.answer);
    }
    EXPECT_TRUE(ads.requests.empty());
    const int inUse = c.taken ? tool : 0;
    EXPECT_EQ(PolishMachineLogic::ActiveToolId, inUse);
    EXPECT_EQ(machine->isHorizontalMachine(), inUse % 2 == 1) << "the model of the tool in use";
    EXPECT_EQ(StoredTool(), c.stored ? std::optional<int>(tool) : std::nullopt);
    EXPECT_EQ(money->multiplier(), c.taken ? toolsPicker->items[c.item].moneyMultiplier : 1);
    EXPECT_EQ(toolsPicker->selectedItem(), c.taken ? c.item : 0);
    EXPECT_EQ(Bordered(), c.taken ? c.item : 0);
    EXPECT_EQ(toolsPicker->itemUnlocked(c.item), c.taken);
    EXPECT_EQ(Badge(c.item), !c.taken && c.answer.has_value());
    EXPECT_EQ(UserData::Instance().UserWatchedRewardedAd(), c.taken && c.answer.has_value());
    EXPECT_EQ(tutor->activeSelf(), !c.taken) << "the tool-choice hint goes with a change";
}

INSTANTIATE_TEST_SUITE_P(
    Items, ToolsPickerPicks,
    ::testing::Values(PickCase{"free_owned_tool_is_stored", 0b1111, 1, std::nullopt, true, true},
                      PickCase{"current_tool_again_is_stored", 0b0001, 0, std::nullopt, true, true},
                      PickCase{"rewarded_tool_is_lent_not_stored", 0b0001, 2, AdStatus::Ok, true, false},
                      PickCase{"last_tool_is_lent_even_when_owned", 0b1001, 3, AdStatus::Ok, true, false},
                      PickCase{"failed_ad_keeps_it_locked", 0b0001, 3, AdStatus::Failed, false, false},
                      PickCase{"closed_ad_keeps_it_locked", 0b0001, 1, AdStatus::Closed, false, false},
                      PickCase{"no_loaded_blocks_keeps_it_locked", 0b0001, 2, AdStatus::NoLoadedBlocks, false,
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolsPicker, FirstItemsMultiplierAppliesOnlyWhenClicked) {
    BuildPicker({.multipliers = {4, 2, 2, 3}});
    EXPECT_EQ(toolsPicker->selectedItem(), 0);
    EXPECT_EQ(money->multiplier(), 1) << "the bar's starting multiplier";
    Click(0);
    EXPECT_EQ(money->multiplier(), 4);
}

// ---- rewarded items ----

TEST_F(ToolsPicker, RewardedItemWaitsForTheAdAndIsTakenAgainWithoutOne) {
    BuildPicker();
    Click(2);
    ASSERT_EQ(ads.requests.size(), 1u);
    EXPECT_EQ(ads.requests[0].placement, "tools_3");
    EXPECT_EQ(Reports("Ads_polish_tool_3"), 1);
    // While the ad runs, the items with a badge cannot be pressed.
    for (int item : {1, 2, 3}) EXPECT_FALSE(Interactable(item)) << item;
    EXPECT_TRUE(Interactable(0));

    ads.Answer(AdStatus::Ok);
    for (int item : {1, 2, 3}) EXPECT_TRUE(Interactable(item)) << item;
    EXPECT_EQ(Reports("Ads_polish_tool_3"), 2) << "requested, then shown: ";
    EXPECT_EQ(PolishMachineLogic::ActiveToolId, toolsPicker->itemTool(2));

    // Back to the owned tool, then the lent one again: no second ad, still lent.
    Click(0);
    EXPECT_EQ(StoredTool(), std::optional<int>(0));
    Click(2);
    EXPECT_TRUE(ads.requests.empty());
    EXPECT_EQ(PolishMachineLogic::ActiveToolId, toolsPicker->itemTool(2));
    EXPECT_EQ(StoredTool(), std::optional<int>(0));
    EXPECT_EQ(money->multiplier(), 2);
}

TEST_F(ToolsPicker, WithoutAnAdsManagerTheRewardedItemStaysLocked) {
    BuildPicker({.withAds = false});
    Click(3);
    EXPECT_EQ(ErrorsMentioning("No instance for AdsManager"), 1);
    EXPECT_FALSE(toolsPicker->itemUnlocked(3));
    EXPECT_TRUE(Badge(3));
    EXPECT_EQ(PolishMachineLogic::ActiveToolId, 0);
}

// Disabling the picker (the first counted erase hides it) cancels what its
// items asked for; an answer after the level is gone changes nothing.
TEST_F(ToolsPicker, DisablingCancelsRewardsAndLateAnswersAreHarmless) {
    BuildPicker();
    Click(3);
    ErasePixel(1, 1);
    EXPECT_FALSE(toolsPicker->gameObject().activeSelf());
    EXPECT_EQ(ads.cancelled, (std::vector<std::string>{"tools_1", "tools_2", "tools_3", "tools_4"}));

    e->Destroy(toolsPicker->gameObject());
    Frame();
    EXPECT_FALSE(ToolsPickerWidget::Instance);
    ads.Answer(AdStatus::Ok);
    EXPECT_EQ(PolishMachineLogic::ActiveToolId, 0);
    EXPECT_EQ(money->multiplier(), 1);
}

// ---- a short catalogue ----

struct ShortCase {
    const char* name;
    int toolCount;
    std::vector<bool> shown;
};

class ToolsPickerShortCatalogue : public ToolsPicker, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(ToolsPickerShortCatalogue, LogsAnErrorAndHidesTheItemsWithoutATool) {
    const ShortCase& c = GetParam();
    BuildPicker({.toolCount = c.toolCount});
    EXPECT_EQ(ErrorsMentioning("ToolsPickerWidget: the tools catalogue has " + std::to_string(c.toolCount) + " tools"),
              1);
    for (int item = 0; item < 4; ++item) {
        const bool shown = c.shown[static_cast<std::size_t>(item)];
        EXPECT_EQ(Shown(item), shown) << "item " << item + 1;
        if (shown) continue;
        toolsPicker->OnItemClicked(item);  // an item without a tool does nothing
        EXPECT_TRUE(ads.requests.empty());
        EXPECT_EQ(PolishMachineLogic::ActiveToolId, 0);
        EXPECT_EQ(toolsPicker->selectedItem(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolsPickerShortCatalogue,
                         ::testing::Values(ShortCase{"three", 3, {true, true, false, true}},
                                           ShortCase{"one", 1, {true, false, false, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace polish_test
