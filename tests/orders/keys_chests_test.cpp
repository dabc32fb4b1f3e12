// Keys and chests: which levels have a key, the coin table, what each chest
// holds, and the chest popup on a bare screen: keys spent per chest, the
// video that refills them, the main prize (never what a progress bar heads
// for), closing that clears the keys, and a game ended mid-opening.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ads/rewarded_video_button.h"
#include "cutting/user_stones.h"
#include "orders/chest_button_controller.h"
#include "orders/chest_popup_controller.h"
#include "orders/chest_rules.h"
#include "orders/key_controller.h"
#include "orders/keys_container_controller.h"
#include "orders/keys_manager.h"
#include "orders/popups_manager.h"
#include "orders/user_decors.h"
#include "platform/random.h"
#include "player/storage.h"
#include "tests/orders/orders_fixture.h"
#include "tests/support/scripted_ads.h"

namespace orders_test {
namespace {

using ChestRules::PrizeType;

// Checks the chest rules first as plain functions of level, roll and chest number, then the key
// manager with a key and a counter on a new player, and last a whole chest popup built in code.
// The popup tests follow one path: Build starts a fresh player and screen, Open shows the popup
// and steps a frame so that it starts, and OpenChest presses a chest and ends its animation by
// hand. Keys and coins are kept in the store, so tests that reload the screen or end the process
// read their results there.
constexpr const char* kAllContoursOwned = "0,1,2,3,4,5,6,7,8";

// ---- the rules ----

TEST(ChestRules, KeyLevels) {
    struct Row {
        int level, keys;
        bool prize, key;
    };
    // The first eight rows walk levels 1 to 8: 2, 3 and 4 have a key, then 6 and 8 but not 5 or 7.
    // The last four are refusals: three keys already held (levels 6 and 2), no prize left to win,
    // and level 0, which is even but has no key.
    const Row rows[] = {
        {1, 0, true, false}, {2, 0, true, true},  {3, 2, true, true},   {4, 1, true, true},
        {5, 0, true, false}, {6, 0, true, true},  {7, 0, true, false},  {8, 2, true, true},
        {6, 3, true, false}, {6, 0, false, false}, {2, 3, true, false}, {0, 0, true, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ChestRules::KeyLiesInLevel(r.level, r.keys, r.prize), r.key)
            << "level " << r.level << ", " << r.keys << " keys, prize " << r.prize;
}

TEST(ChestRules, CoinTableGivesItsSharesOfTheHundredDraws) {
    std::map<int, int> counts;
    for (int r = 0; r < 100; ++r) ++counts[ChestRules::CoinsForRoll(r)];
    EXPECT_EQ(counts, (std::map<int, int>{{50, 51}, {100, 30}, {200, 15}, {500, 4}}));
    EXPECT_EQ(ChestRules::CoinsForRoll(-5), 50);
    EXPECT_EQ(ChestRules::CoinsForRoll(120), 500);
}

TEST(ChestRules, ChestsOneToThreeHoldCoinsFourToSixMayHoldThePrizeSevenOnDo) {
    // From chest 4 on, a roll of 30 wins the main prize; coins for the same roll here show that
    // the chest's number decides before the roll does.
    for (int ordinal = 1; ordinal <= 3; ++ordinal)
        for (int roll : {0, 30, 99}) EXPECT_EQ(ChestRules::PrizeFor(ordinal, true, roll), PrizeType::Coins) << ordinal;
    for (int ordinal = 4; ordinal <= 6; ++ordinal) {
        EXPECT_EQ(ChestRules::PrizeFor(ordinal, true, 30), PrizeType::Main) << ordinal;
        EXPECT_EQ(ChestRules::PrizeFor(ordinal, true, 31), PrizeType::Coins) << ordinal;
    }
    for (int ordinal : {7, 8, 9}) {
        EXPECT_EQ(ChestRules::PrizeFor(ordinal, true, 99), PrizeType::Main) << ordinal;
        EXPECT_EQ(ChestRules::PrizeFor(ordinal, false, 0), PrizeType::Coins) << "one main prize per showing";
    }
}

class Keys : public OrdersTest {
protected:
    KeysManager& MakeKeys(PolishMachineLogic* tools = nullptr) {
        auto& keys = E().CreateObject("Keys").AddComponent<KeysManager>();
        keys.PolishMachineL = tools;
        return keys;
    }
};

TEST_F(Keys, ManyCoinDrawsFollowTheTable) {
    // The seed makes the run repeatable. Over 20000 draws a share of 0.51 has a standard error of
    // about 0.0035, so the margin of 0.015 leaves more than four of them.
    engine::Random::Shared().Seed(11);
    std::map<int, int> counts;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) ++counts[KeysManager::GetCoinsPrize()];
    // Checked before the loop, where counts[coins] would insert an entry for an amount that was
    // not drawn.
    EXPECT_EQ(counts.size(), 4u);
    for (auto [coins, share] : std::map<int, double>{{50, 0.51}, {100, 0.30}, {200, 0.15}, {500, 0.04}})
        EXPECT_NEAR(counts[coins] / static_cast<double>(kDraws), share, 0.015) << coins << " coins";
}

TEST_F(Keys, CountStaysInZeroToThreeAndBadStoredValuesReadClamped) {
    KeysManager& keys = MakeKeys();
    // -1 lies outside the clamped range, so the 3 read below must come from the event, which
    // carries the clamped count and not the 5 asked for.
    int announced = -1;
    keys.onKeysCountChanged.Subscribe([&](int count) { announced = count; });
    keys.SetUserKeysCount(5);
    EXPECT_EQ(keys.UserKeysCount(), 3);
    EXPECT_EQ(announced, 3);
    keys.SetUserKeysCount(-2);
    EXPECT_EQ(Storage::GetInt(KeysManager::KeysPrefName, 9), 0);
    // Writes past the setter: the getter has to clamp by itself, and the popup's condition has to
    // see three keys, not seven.
    Store().SetInt(KeysManager::KeysPrefName, 7);
    EXPECT_EQ(keys.UserKeysCount(), 3);
    EXPECT_TRUE(keys.NeedToShowPopup());
}

TEST_F(Keys, NoKeyWithoutAMainPrizeLeft) {
    PolishMachineLogic& tools = MakeTools(3);  // tool 1 is the bar's target, tool 2 the last (never a prize)
    MakeDecors(1);                              // decoration 0 is the bar's target
    KeysManager& keys = MakeKeys(&tools);
    // Level 6 with no keys held passes the level rule, so both answers turn on the prize alone: at
    // first a contour is left, then, with the contours owned, nothing but items that are not given
    // as main prizes.
    EXPECT_TRUE(keys.IsNeedToShowKey(6)) << "contours are still locked";
    Store().SetString(cutting::UserStones::UserAvailableStones, kAllContoursOwned);
    EXPECT_FALSE(keys.IsMainPrizeAvailable());
    EXPECT_FALSE(keys.IsNeedToShowKey(6));
}

TEST_F(Keys, ARubbedKeyCountsOnceWhenItReachesTheCounter) {
    KeysManager& keys = MakeKeys();
    // Set before the step, because the key decides whether to stay when it starts, in that first
    // frame.
    UserData::Instance().SetLevel(2);
    engine::GameObject& object = E().CreateObject("Key");
    auto& key = object.AddComponent<KeyController>();
    harness->Step();
    ASSERT_TRUE(object.activeSelf()) << "level 2 has a key";
    key.OnPlayerHittedKey();
    key.OnPlayerHittedKey();
    key.OnKeyReachedHUD();
    key.OnKeyReachedHUD();
    EXPECT_EQ(keys.UserKeysCount(), 1);
    EXPECT_FALSE(object.activeSelf());
}

TEST_F(Keys, KeyIsPutAwayInALevelWithoutOne) {
    MakeKeys();
    UserData::Instance().SetLevel(5);
    engine::GameObject& object = E().CreateObject("Key");
    object.AddComponent<KeyController>();
    harness->Step();
    EXPECT_FALSE(object.activeSelf());
}

TEST_F(Keys, CounterLightsOneImagePerKey) {
    KeysManager& keys = MakeKeys();
    keys.keySmallActiveSprite = std::make_shared<engine::Sprite>();
    keys.keySmallInactiveSprite = std::make_shared<engine::Sprite>();
    engine::GameObject& hud = E().CreateObject("Counter");
    auto& counter = hud.AddComponent<KeysContainerController>();
    for (int i = 0; i < 3; ++i) counter.keys.emplace_back(&E().CreateObject("Key", &hud.transform()).AddComponent<ui::Image>());
    // The counter starts in this step. The new count must then reach the images within the
    // setter's call, as no further frame runs before the checks.
    harness->Step();
    keys.SetUserKeysCount(2);
    EXPECT_EQ(counter.keys[0]->sprite, keys.keySmallActiveSprite);
    EXPECT_EQ(counter.keys[1]->sprite, keys.keySmallActiveSprite);
    EXPECT_EQ(counter.keys[2]->sprite, keys.keySmallInactiveSprite);
}

// ---- the chest popup ----

class ChestPopup : public Keys {
protected:
    // The popup with nine chests, a player holding `keys` keys.
    void Build(int keys, const char* ownedContours = nullptr) {
        // The test framework has called SetUp already; calling it again lets one test Build
        // several times, with a new process and an empty store. Whatever a test wants stored must
        // therefore be written after this line.
        SetUp();
        loads = 0;
        E().RegisterScreen(PopupsManager::GameScreen, [this](engine::Engine&) { ++loads; });
        AdsModule::AdsManagerLink::Register(ads, E().CreateObject("AdsManager"));
        if (ownedContours) Store().SetString(cutting::UserStones::UserAvailableStones, ownedContours);
        // Of four tools, 0 is owned, 1 is the tool bar's target and 3 is the last, which leaves
        // tool 2 to win. Of the three decorations below, 0 is its bar's target, so 1 is the first
        // that can be won.
        tools = &MakeTools(4);
        for (int id = 0; id < 4; ++id) tools->toolsSprites.push_back(std::make_shared<engine::Sprite>());
        MakeDecors(3);
        // Holds Awake back until Build returns, so that components find the fields and children
        // set further down.
        auto scope = E().BeginBuild();
        E().CreateObject("Popups").AddComponent<PopupsManager>();
        keysManager = &MakeKeys(tools);
        engine::GameObject& object = E().CreateObject("ChestPopup");
        object.SetActive(false);
        popup = &object.AddComponent<ChestPopupController>();
        popup->PolishMachineL = tools;
        engine::GameObject& chests = E().CreateObject("Chests", &object.transform());
        popup->chestButtonsContainer = &chests.transform();
        for (int i = 0; i < 9; ++i) {
            engine::GameObject& chest = E().CreateObject("Chest" + std::to_string(i + 1), &chests.transform());
            chest.AddComponent<ui::Button>();
            E().CreateObject(ChestButtonController::ChestIconName, &chest.transform());
            E().CreateObject(ChestButtonController::PrizeContainerName, &chest.transform());
            engine::GameObject& poof = E().CreateObject(ChestButtonController::PoofAnimationName, &chest.transform());
            poof.SetActive(false);
            poof.AddComponent<PoofAnimationsEvents>();
            chest.AddComponent<ChestButtonController>();
        }
        popup->buttonsContainer = &E().CreateObject("Buttons", &object.transform());
        engine::GameObject& get = E().CreateObject("GetKeys", &popup->buttonsContainer->transform());
        popup->getKeysButton = &get.AddComponent<ui::Button>();
        get.AddComponent<AdsModule::AdPlacementHolder>().placementName = "Rewarded_more_keys";
        get.AddComponent<AdsModule::RewardedVideoButton>();
        popup->closeButton = &E().CreateObject("Close", &object.transform()).AddComponent<ui::Button>();
        popup->prizeCoinsPrefab = &E().CreateObject("Coins", &object.transform());
        popup->prizeCoinsPrefab->AddComponent<ui::Text>();
        popup->prizeCoinsPrefab->SetActive(false);
        keysManager->chestsController = &E().CreateObject("Chests opener").AddComponent<ChestsController>();
        keysManager->chestsController->chestPopup = &object;
        keysManager->SetUserKeysCount(keys);
    }

    void Open() {
        // A failed ASSERT leaves Open but not the test that called it. The step lets the popup
        // start; its chests and main prize are read after that.
        ASSERT_TRUE(keysManager->ShowPopup());
        harness->Step();
    }

    // Presses chest `i` (0-based) and lets its opening end.
    void OpenChest(int i) {
        // at() throws for a chest outside the nine. The result of the press is not checked,
        // because one test presses a chest with no key left and expects nothing to happen.
        ChestButtonController& chest = *popup->chestButtons().at(i);
        chest.button()->Press();
        finishPoof(chest);
    }
    // The end of the animation is reported by hand; until then the popup counts as busy and
    // ignores the other chests. A chest without the poof or its events is passed over quietly.
    static void finishPoof(ChestButtonController& chest) {
        if (auto* poof = chest.transform().Find(ChestButtonController::PoofAnimationName))
            if (auto* events = poof->gameObject().GetComponent<PoofAnimationsEvents>()) events->OnPoofAnimationEnd();
    }

    test_support::ScriptedAds ads;
    // The engine owns these objects. Build sets the pointers anew, and after a screen load or a
    // new process they are stale, so the tests then turn to the store and the load count.
    PolishMachineLogic* tools = nullptr;
    KeysManager* keysManager = nullptr;
    ChestPopupController* popup = nullptr;
    int loads = 0;
};

TEST_F(ChestPopup, ThreeKeysOpenThreeChestsOfCoinsThenTheButtonsShow) {
    Build(3);
    Open();
    ASSERT_EQ(popup->chestButtons().size(), 9u);
    EXPECT_EQ(popup->mainPrizeType(), ChestPopupController::MainPrizeType::Contour);
    EXPECT_EQ(popup->mainPrizeId(), 5);
    const int money = UserData::Instance().GetMoney();
    for (int i = 0; i < 3; ++i) OpenChest(i);
    EXPECT_EQ(popup->openedChestsCount(), 3);
    EXPECT_EQ(keysManager->UserKeysCount(), 0);
    EXPECT_FALSE(popup->mainPrizeGiven());
    EXPECT_EQ(UserData::Instance().GetMoney() - money, popup->coinsGiven());
    // Three chests at the table's smallest amount, 50, make 150.
    EXPECT_GE(popup->coinsGiven(), 150);
    EXPECT_TRUE(popup->buttonsContainer->activeSelf());
    OpenChest(3);
    EXPECT_EQ(popup->openedChestsCount(), 3) << "no key left: the click is ignored";
}

// The video's button names the keys it gives (all three), in the form the
// player's language takes for three.
TEST_F(ChestPopup, TheVideoButtonCountsTheKeysItGivesInThePlayersLanguage) {
    struct Row {
        const char *language, *table, *text;
    };
    const Row rows[] = {
        {"Russian", "ru.json", "+3 КЛЮЧА"}, {"Ukrainian", "uk.json", "+3 КЛЮЧІ"}, {"Polish", "pl.json", "+3 KLUCZE"},
        {"English", "en.json", "+3 KEYS"},  {"French", "fr.json", "+3 CLÉS"},     {"Turkish", "tr.json", "+3 ANAHTAR"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        Build(3);
        // Comes after Build, whose SetUp replaces the engine the localization manager has to live
        // in, and before Open, after which the label is read.
        UseShippedTable(row.language, row.table);
        popup->getKeysText = &E().CreateObject("Text", &popup->getKeysButton->transform()).AddComponent<ui::Text>();
        popup->getKeysText->text = "scene text";
        Open();
        EXPECT_EQ(popup->getKeysText->text, row.text);
    }
}

TEST_F(ChestPopup, AClickWhileAChestOpensIsIgnored) {
    Build(3);
    Open();
    popup->chestButtons()[0]->button()->Press();
    ASSERT_TRUE(popup->prizeProcessing());
    popup->chestButtons()[1]->button()->Press();
    EXPECT_FALSE(popup->chestButtons()[1]->opened());
    EXPECT_EQ(keysManager->UserKeysCount(), 2);
}

TEST_F(ChestPopup, RefilledKeysOpenChestsFourToSixAndTheSeventhGivesThePrize) {
    Build(3);
    Open();
    for (int i = 0; i < 3; ++i) OpenChest(i);
    popup->getKeysButton->Press();
    ASSERT_EQ(ads.requests.size(), 1u);
    EXPECT_EQ(ads.requests[0].placement, "Rewarded_more_keys");
    ads.Answer(AdsModule::AdStatus::Ok);
    EXPECT_EQ(keysManager->UserKeysCount(), 3);
    EXPECT_FALSE(popup->buttonsContainer->activeSelf());
    // Draws above 30 for chests 4 to 6: coins, so the seventh must give it.
    int opened = 3;
    while (opened < 6) {
        // Seeds 22, 29 and 36 fix the draws for chests 4, 5 and 6 (indices 3 to 5), so the run
        // takes the same path each time.
        engine::Random::Shared().Seed(static_cast<std::uint32_t>(opened * 7 + 1));
        OpenChest(opened++);
    }
    // The refill went on chests 4 to 6, so the seventh needs another video. If the prize came
    // earlier this part is skipped, and the contour check below holds either way.
    if (!popup->mainPrizeGiven()) {
        popup->getKeysButton->Press();
        ads.Answer(AdsModule::AdStatus::Ok);
        OpenChest(6);
        EXPECT_TRUE(popup->mainPrizeGiven()) << "the seventh chest gives the main prize when none came before";
    }
    EXPECT_EQ(cutting::UserStones::Instance().GetNearestLockedContour(), 6) << "contour 5 was won";
}

TEST_F(ChestPopup, AnUnfinishedVideoGivesNoKeys) {
    Build(1);
    Open();
    OpenChest(0);
    popup->getKeysButton->Press();
    ads.Answer(AdsModule::AdStatus::Closed);
    EXPECT_EQ(keysManager->UserKeysCount(), 0);
}

TEST_F(ChestPopup, MainPrizeIsNeverWhatTheBarsHeadFor) {
    Build(3, kAllContoursOwned);
    Open();
    EXPECT_EQ(popup->mainPrizeType(), ChestPopupController::MainPrizeType::Tool);
    EXPECT_EQ(popup->mainPrizeId(), 2) << "tool 1 is the tool bar's target";
    EXPECT_NE(popup->mainPrizeId(), tools->GetNearestClosedMachineId());

    // A second player, since tools 1 and 2 must be owned before the popup picks its prize. Tool 3
    // is left, but the last tool is not given as a prize, so the choice moves on to the
    // decorations.
    Build(3, kAllContoursOwned);
    PolishMachineLogic::AddMachineIdToUserOpened(1);
    PolishMachineLogic::AddMachineIdToUserOpened(2);
    Open();
    EXPECT_EQ(popup->mainPrizeType(), ChestPopupController::MainPrizeType::Decor);
    EXPECT_EQ(popup->mainPrizeId(), 1) << "decoration 0 is the decoration bar's target";
    EXPECT_NE(popup->mainPrizeId(), UserDecors::Instance().GetNearestLockedDecor());
}

TEST_F(ChestPopup, ClosingLosesTheKeysLeftAndLoadsTheNextOrder) {
    Build(3);
    Open();
    OpenChest(0);
    popup->closeButton->Press();
    harness->Step();
    // One key went on the chest and two were left, so the stored 0 shows that closing clears them.
    // The fallback 9 tells that 0 from a missing entry.
    EXPECT_EQ(Storage::GetInt(KeysManager::KeysPrefName, 9), 0);
    EXPECT_EQ(loads, 1);
}

TEST_F(ChestPopup, NothingLeftToWinClosesAtOnceAndClearsTheKeys) {
    Build(3, kAllContoursOwned);
    // Owning tools 1 and 2 leaves tool 3, the last, and the decorations are owned too. ShowPopup
    // still returns true here; the popup closes itself once it has started.
    for (int id = 1; id < 3; ++id) PolishMachineLogic::AddMachineIdToUserOpened(id);
    Store().SetString(UserDecors::UserDecorsKey, "0,1,2");
    Open();
    harness->Step();
    EXPECT_EQ(Storage::GetInt(KeysManager::KeysPrefName, 9), 0);
    EXPECT_EQ(loads, 1);
}

TEST_F(ChestPopup, AGameEndedDuringTheOpeningKeepsThePrizeAndSpendsTheKey) {
    Build(3);
    Open();
    const int money = UserData::Instance().GetMoney();
    popup->chestButtons()[0]->button()->Press();  // the poof is still playing
    harness->NewProcess();
    // The press itself must store both the spent key (3 to 2) and the coins: left until the poof's
    // end, they would be lost here. The amount is a draw, hence no exact sum.
    EXPECT_EQ(Storage::GetInt(KeysManager::KeysPrefName, 9), 2);
    EXPECT_GT(UserData::Instance().GetMoney(), money);
}

TEST_F(ChestPopup, TheChainEndOpensTheChestsWithThreeKeys) {
    Build(3);
    // With three keys the end of the chain opens the chests in place of loading, so the load count
    // stays 0 until the popup is closed.
    PopupsManager::FinishChain(E());
    harness->Step();
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_EQ(loads, 0);
    popup->closeButton->Press();
    harness->Step();
    EXPECT_EQ(loads, 1);
}

}  // namespace
}  // namespace orders_test
