#include "cutting/contour_picker_widget.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cutting/stones_configs.h"
#include "cutting/user_stones.h"
#include "ads/ads_manager_link.h"
#include "flow/game_controller.h"
#include "flow/money_progress.h"
#include "platform/platform.h"
#include "platform/engine.h"
#include "platform/memory_prefs.h"
#include "platform/prefs.h"
#include "player/user_data.h"
#include "tests/support/scripted_ads.h"

namespace {

using AdsModule::AdStatus;

constexpr int kContours = 10;  // ids 0..9; 9 is the elite contour

using test_support::ScriptedAds;

class ContourPicker : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Platform::Current().prefs = std::make_unique<engine::MemoryPreferences>();
        engine::Logger::ClearRecords();
        engine::Random::Shared().Seed(engine::Random::kDefaultSeed);
        e = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        e.reset();
        engine::ProcessState::ResetAll();
        engine::Platform::Current().prefs = nullptr;
    }

    // The catalogue, a game controller that only takes contour changes, the
    // money bar and the picker; started by one frame.
    void Build(int gemIndex = 2, bool withAds = true) {
        UserData::Instance().SetGemIndex(gemIndex);
        {
            auto scope = e->BeginBuild();
            auto& catalogue = e->CreateObject("StonesConfigs").AddComponent<cutting::StonesConfigs>();
            catalogue.stonesConfig.resize(kContours);
            for (int id = 0; id < kContours; ++id) {
                auto sprite = std::make_shared<engine::Sprite>();
                sprite->name = "small_" + std::to_string(id);
                catalogue.stonesConfig[id].contourSmall = sprite;
            }
            auto& controllerObject = e->CreateObject("GameController");
            controllerObject.AddComponent<GameController>().SetEnabled(false);  // no level start
            money = &e->CreateObject("MoneyBar").AddComponent<MoneyProgress>();

            auto& pickerObject = e->CreateObject("ContourPicker");
            picker = &pickerObject.AddComponent<ContourPickerWidget>();
            for (int slot = 0; slot < ContourPickerWidget::SlotCount; ++slot) {
                ContourPickerWidget::ItemData item;
                auto& buttonObject = e->CreateObject("Slot" + std::to_string(slot), &pickerObject.transform());
                item.itemButton = &buttonObject.AddComponent<ui::Button>();
                buttonObject.AddComponent<AdsModule::AdPlacementHolder>().placementName =
                    "cut_shape_" + std::to_string(slot + 1);
                item.border = &e->CreateObject("Border", &buttonObject.transform());
                item.contour = &e->CreateObject("Contour", &buttonObject.transform()).AddComponent<ui::Image>();
                item.moneyMultiplier = slot + 1;
                auto& badge = e->CreateObject("AdsIcon", &buttonObject.transform());
                badge.SetActive(false);
                item.adsIcon = &badge;
                picker->items.push_back(item);
            }
            if (withAds) {
                adsOwner = &e->CreateObject("AdsManager");
                AdsModule::AdsManagerLink::Register(ads, *adsOwner);
            }
        }
        e->Step(0.02f);
    }

    void Click(int slot) { ASSERT_TRUE(picker->items[slot].itemButton->Press()) << "slot " << slot; }
    bool Badge(int slot) const { return picker->items[slot].adsIcon->activeSelf(); }
    bool Interactable(int slot) const { return picker->items[slot].itemButton->interactable(); }
    std::string SpriteName(int slot) const {
        const auto& sprite = picker->items[slot].contour->sprite;
        return sprite ? sprite->name : "";
    }
    int Bordered() const {
        int found = -1;
        for (int i = 0; i < ContourPickerWidget::SlotCount; ++i)
            if (picker->items[i].border->activeSelf()) {
                EXPECT_EQ(found, -1) << "two borders";
                found = i;
            }
        return found;
    }

    std::unique_ptr<engine::Engine> e;
    ScriptedAds ads;
    engine::GameObject* adsOwner = nullptr;
    MoneyProgress* money = nullptr;
    ContourPickerWidget* picker = nullptr;
};

// ---- what the slots offer ----

TEST_F(ContourPicker, NewPlayerSlotsOfferTheOrderContourThreeALockedOneAndTheElite) {
    // Default ownership: 0..4 owned, 5..8 locked, 9 elite.
    std::set<int> drawn;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        TearDown();
        SetUp();
        engine::Random::Shared().Seed(seed);
        Build(2);
        EXPECT_EQ(picker->slotStone(0), 2);
        EXPECT_EQ(picker->slotStone(1), 3);
        EXPECT_EQ(picker->slotStone(3), 9);
        const int random = picker->slotStone(2);
        EXPECT_GE(random, 5);
        EXPECT_LE(random, 8);
        drawn.insert(random);
        EXPECT_EQ(SpriteName(2), "small_" + std::to_string(random));
        for (int slot : {0, 1}) {
            EXPECT_FALSE(picker->slotBehindAd(slot));
            EXPECT_FALSE(Badge(slot));
        }
        for (int slot : {2, 3}) {
            EXPECT_TRUE(picker->slotBehindAd(slot));
            EXPECT_FALSE(picker->slotUnlocked(slot));
            EXPECT_TRUE(Badge(slot));
        }
        EXPECT_EQ(Bordered(), 0);
        EXPECT_EQ(picker->selectedSlot(), 0);
    }
    EXPECT_GT(drawn.size(), 1u) << "the locked contour is drawn at random";
}

TEST_F(ContourPicker, WithEveryContourOwnedTheRandomSlotIsAFreeOwnedOne) {
    engine::Prefs().SetString(cutting::UserStones::UserAvailableStones, "0,1,2,3,4,5,6,7,8");
    for (unsigned seed = 1; seed <= 12; ++seed) {
        TearDown();
        SetUp();
        engine::Prefs().SetString(cutting::UserStones::UserAvailableStones, "0,1,2,3,4,5,6,7,8");
        engine::Random::Shared().Seed(seed);
        Build(4);
        const int random = picker->slotStone(2);
        EXPECT_NE(random, 4);
        EXPECT_NE(random, 3);
        EXPECT_GE(random, 0);
        EXPECT_LE(random, 8);
        EXPECT_FALSE(picker->slotBehindAd(2));
        EXPECT_TRUE(picker->slotUnlocked(2));
        EXPECT_FALSE(Badge(2));
    }
}

TEST_F(ContourPicker, OrderedContourThreeGivesTheSecondSlotAnotherOwnedOne) {
    Build(3);
    EXPECT_EQ(picker->slotStone(0), 3);
    EXPECT_EQ(picker->slotStone(1), 0);  // the first owned contour that is not ordered
    EXPECT_EQ(SpriteName(0), "small_3");
    EXPECT_EQ(SpriteName(1), "small_0");
    EXPECT_FALSE(picker->slotBehindAd(1));
}

// Whatever the owned list holds, no two offered slots show the same contour
// while another one could be shown; a slot with nothing left is hidden.
struct SlotsCase {
    const char* name;
    const char* owned;  // the stored owned list
    int gemIndex;
    int offeredSlots;   // slots that offer something
};

class DistinctSlots : public ContourPicker, public ::testing::WithParamInterface<SlotsCase> {};

TEST_P(DistinctSlots, NoContourIsOfferedTwice) {
    const SlotsCase c = GetParam();
    for (unsigned seed = 1; seed <= 8; ++seed) {
        TearDown();
        SetUp();
        engine::Prefs().SetString(cutting::UserStones::UserAvailableStones, c.owned);
        engine::Random::Shared().Seed(seed);
        Build(c.gemIndex);
        std::set<int> seen;
        int offered = 0;
        for (int slot = 0; slot < ContourPickerWidget::SlotCount; ++slot) {
            if (!picker->slotOffered(slot)) {
                EXPECT_FALSE(picker->items[slot].itemButton->gameObject().activeSelf()) << "slot " << slot;
                continue;
            }
            ++offered;
            EXPECT_TRUE(seen.insert(picker->slotStone(slot)).second)
                << "contour " << picker->slotStone(slot) << " twice, slot " << slot << ", seed " << seed;
        }
        EXPECT_EQ(offered, c.offeredSlots) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Slots, DistinctSlots,
    ::testing::Values(
        SlotsCase{"new_player", "0,1,2,3,4", 2, 4},
        SlotsCase{"three_ordered", "0,1,2,3,4", 3, 4},
        SlotsCase{"three_ordered_all_owned", "0,1,2,3,4,5,6,7,8", 3, 4},
        // The elite contour owned: the random slot does not offer it too.
        SlotsCase{"elite_owned_nothing_locked", "0,1,2,3,4,5,6,7,8,9", 4, 4},
        // A damaged list with an id twice offers it once.
        SlotsCase{"owned_twice_in_the_list", "3,3,4,4,0,1,2,5,6,7,8", 4, 4},
        // An ordered contour that is not owned is not drawn as the locked one.
        SlotsCase{"ordered_one_is_locked", "0,1,2,3", 8, 4},
        // Only the ordered contour 3 owned: the second slot has no other
        // owned contour to offer and is hidden.
        SlotsCase{"three_ordered_only_it_owned", "3", 3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- picks and the good-result flag ----

struct Pick {
    int slot;
    AdStatus answer = AdStatus::Ok;  // for a slot behind an ad
};

struct VerdictCase {
    const char* name;
    int gemIndex;
    std::vector<Pick> picks;
    bool good, locked;
};

class Verdict : public ContourPicker, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(Verdict, FollowsThePicks) {
    const VerdictCase c = GetParam();
    Build(c.gemIndex);
    for (const Pick& pick : c.picks) {
        Click(pick.slot);
        if (!ads.requests.empty()) ads.Answer(pick.answer);
    }
    EXPECT_EQ(ContourPickerWidget::IsGoodResult, c.good);
    EXPECT_EQ(ContourPickerWidget::LockGoodResult, c.locked);
}

INSTANTIATE_TEST_SUITE_P(
    Picks, Verdict,
    ::testing::Values(
        VerdictCase{"nothing_picked", 2, {}, true, false},
        VerdictCase{"order_slot", 2, {{0}}, true, false},
        VerdictCase{"owned_slot_for_free", 2, {{1}}, false, false},
        VerdictCase{"elite_for_an_ad", 2, {{3}}, true, true},
        VerdictCase{"elite_then_free_owned", 2, {{3}, {1}}, true, true},
        VerdictCase{"free_owned_then_elite", 2, {{1}, {3}}, true, true},
        VerdictCase{"closed_ad_changes_nothing", 2, {{1}, {3, AdStatus::Closed}}, false, false},
        VerdictCase{"failed_ad_changes_nothing", 2, {{3, AdStatus::Failed}}, true, false},
        // Back to the ordered contour: the stone cut is the one ordered.
        VerdictCase{"owned_then_back_to_order", 2, {{1}, {0}}, true, false},
        // Contour 3 ordered: the second slot offers another owned contour.
        VerdictCase{"ordered_three_second_slot_is_another", 3, {{1}}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContourPicker, TakingASlotSetsTheMultiplierBorderAndTheCutContour) {
    Build(2);
    Click(1);
    EXPECT_EQ(money->multiplier(), 2);
    EXPECT_EQ(Bordered(), 1);
    EXPECT_EQ(GameController::GemIndexToCheck, 3);
    Click(0);
    EXPECT_EQ(money->multiplier(), 1);
    EXPECT_EQ(GameController::GemIndexToCheck, 2);
}

// ---- rewarded slots ----

TEST_F(ContourPicker, RewardedSlotStaysLockedUntilAnOkAnswer) {
    Build(2);
    Click(3);
    ASSERT_EQ(ads.requests.size(), 1u);
    EXPECT_EQ(ads.requests[0].placement, "cut_shape_4");
    // While the ad runs, the slots with a badge cannot be pressed.
    EXPECT_FALSE(Interactable(2));
    EXPECT_FALSE(Interactable(3));
    EXPECT_TRUE(Interactable(1));

    ads.Answer(AdStatus::NoLoadedBlocks);
    EXPECT_TRUE(Interactable(2));
    EXPECT_TRUE(Interactable(3));
    EXPECT_FALSE(picker->slotUnlocked(3));
    EXPECT_TRUE(Badge(3));
    EXPECT_EQ(picker->selectedSlot(), 0);
    EXPECT_NE(GameController::GemIndexToCheck, 9);
    EXPECT_FALSE(UserData::Instance().UserWatchedRewardedAd());

    Click(3);  // asks again
    ASSERT_EQ(ads.requests.size(), 1u);
    ads.Answer(AdStatus::Ok);
    EXPECT_TRUE(picker->slotUnlocked(3));
    EXPECT_FALSE(Badge(3));
    EXPECT_EQ(picker->selectedSlot(), 3);
    EXPECT_EQ(money->multiplier(), 4);
    EXPECT_EQ(GameController::GemIndexToCheck, 9);
    EXPECT_TRUE(UserData::Instance().UserWatchedRewardedAd());

    // Paid for in this level: chosen again without another ad.
    Click(0);
    Click(3);
    EXPECT_TRUE(ads.requests.empty());
    EXPECT_EQ(picker->selectedSlot(), 3);
}

TEST_F(ContourPicker, WithoutAnAdsManagerTheRewardedSlotStaysLocked) {
    Build(2, /*withAds=*/false);
    Click(3);
    EXPECT_EQ(engine::Logger::Count(engine::LogLevel::Error, "No instance for AdsManager"), 1);
    EXPECT_FALSE(picker->slotUnlocked(3));
    EXPECT_TRUE(Badge(3));
    EXPECT_TRUE(Interactable(3));
    EXPECT_EQ(picker->selectedSlot(), 0);
    EXPECT_TRUE(ContourPickerWidget::IsGoodResult);
}

// Hiding the picker (the first cut) cancels what its slots asked for; an
// answer that comes after the level is gone changes nothing.
TEST_F(ContourPicker, HidingCancelsRewardsAndLateAnswersAreHarmless) {
    Build(2);
    Click(2);
    picker->Hide();
    EXPECT_FALSE(picker->gameObject().activeSelf());
    EXPECT_EQ(ads.cancelled, (std::vector<std::string>{"cut_shape_1", "cut_shape_2", "cut_shape_3", "cut_shape_4"}));

    e->Destroy(picker->gameObject());
    e->Step(0.02f);
    EXPECT_FALSE(ContourPickerWidget::Instance);
    ads.Answer(AdStatus::Ok);
    EXPECT_TRUE(ContourPickerWidget::IsGoodResult);
    EXPECT_FALSE(ContourPickerWidget::LockGoodResult);
}

// A new level starts with a good, unlocked verdict whatever the last one was.
TEST_F(ContourPicker, StartResetsTheVerdict) {
    ContourPickerWidget::IsGoodResult = false;
    ContourPickerWidget::LockGoodResult = true;
    Build(2);
    EXPECT_TRUE(ContourPickerWidget::IsGoodResult);
    EXPECT_FALSE(ContourPickerWidget::LockGoodResult);
    EXPECT_EQ(ContourPickerWidget::Instance.get(), picker);
}

}  // namespace
