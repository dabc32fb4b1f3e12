// The Tools tab: a tile per machine but the last, the current machine framed
// and shown, the random opening (the pig skipped while another is closed,
// the single candidate opened without being made current), the money
// looked at again when the opening starts, and a paid opening that is
// delivered whatever ends it.
#include <string>
#include <vector>

#include "shops/shop_purchases.h"
#include "shops/shop_window.h"
#include "tests/shops/shops_fixture.h"

namespace shops_test {
namespace {

using Ids = std::vector<int>;

// Drives the machine tab and checks which machines are opened, which one is current and what the
// tiles show. OpenNewRandomMachine looks at the coins, takes the price, keeps a pending record and
// plans the hops of the highlight; the last hop names the machine that is opened. Ending the
// opening early, or starting a new process, delivers from that record instead. Machine 1 is the
// pig: it is passed over while another tile is closed. The tab works on the PolishMachineLogic in
// `logic`, so the machines have to be made before the tab.
class ToolsShop : public ShopTest {
protected:
    // Four machines, the listed ones owned besides machine 0.
    PolishShopController& Open(int coins, const Ids& owned = {}) {
        logic = &MakeMachines();
        // Ownership and coins are in place before the tab is built, so its first frame shows the
        // right tiles, price and button.
        for (int id : owned) PolishMachineLogic::AddMachineIdToUserOpened(id);
        SetMoney(coins);
        auto& shop = MakeToolsTab(*logic);
        Step();
        return shop;
    }
    static Ids Tiles(const PolishShopController& shop) {
        Ids ids;
        for (const auto& elem : shop.polishElemList()) ids.push_back(elem->GetId());
        return ids;
    }
    // An id that has no tile counts as not framed.
    static bool Framed(const PolishShopController& shop, int id) {
        for (const auto& elem : shop.polishElemList())
            if (elem->GetId() == id) return elem->CheckedMachineFrameImage->activeSelf();
        return false;
    }
    Ids Opened() const { return logic->GetOpenedPolishMachinesList(); }
    // Gives an empty string when no model is shown. The shown model is a copy of the machine's
    // template, hence the "(Clone)" in the expected names.
    std::string Model(const PolishShopController& shop) const {
        return shop.CurrentMachine() ? shop.CurrentMachine()->name : "";
    }

    PolishMachineLogic* logic = nullptr;
};

TEST_F(ToolsShop, EveryMachineButTheLastGetsATileAndTheCurrentOneIsFramedAndShown) {
    auto& shop = Open(0);
    EXPECT_EQ(Tiles(shop), (Ids{0, 1, 2}));
    EXPECT_TRUE(Framed(shop, 0));
    EXPECT_FALSE(Framed(shop, 1));
    EXPECT_EQ(Model(shop), "Machine 0(Clone)");
    EXPECT_EQ(&shop.CurrentMachine()->transform().parent()->gameObject(), &shop.MachineVisuzalizeParentT->gameObject());
    // A closed tile's button is hidden, so a tap on it does nothing.
    EXPECT_FALSE(shop.polishElemList()[1]->OpenedButton->Press());
}

TEST_F(ToolsShop, ATapOnAnOpenedMachineMakesItCurrent) {
    auto& shop = Open(0, {2});
    int changed = 0;
    shop.CurMachineChanged.Subscribe([&] { ++changed; });
    // Tile ids run 0, 1, 2 in list order, so the index here is also the machine's id.
    ASSERT_TRUE(shop.polishElemList()[2]->OpenedButton->Press());
    EXPECT_EQ(PolishMachineLogic::GetUserCurPolishMachineId(), 2);
    EXPECT_EQ(Store().GetInt(PolishMachineLogic::CurMachineIdKey), 2);
    EXPECT_TRUE(Framed(shop, 2));
    EXPECT_FALSE(Framed(shop, 0));
    EXPECT_EQ(Model(shop), "Machine 2(Clone)");
    // The frame and the model both change, yet subscribers are told once.
    EXPECT_EQ(changed, 1);
}

TEST_F(ToolsShop, WithThePigAndOneOtherTheOtherIsOpenedAfterOneHopAndMadeCurrent) {
    auto& shop = Open(800);
    int opened = 0;
    shop.NewCurMachineOpened.Subscribe([&] { ++opened; });
    shop.OpenNewRandomMachine();
    // Machines 1 and 2 are the closed tiles; 1 is skipped, which leaves a single hop, to 2.
    EXPECT_EQ(shop.hops(), (Ids{2}));
    EXPECT_EQ(Money(), 0) << "800, the price for a player owning one machine";
    EXPECT_TRUE(shop.polishElemList()[2]->NonOpenedRandomImage->activeSelf());
    StepSeconds(0.05f);
    EXPECT_TRUE(shop.opening());
    // 0.12 s in all, just past the one hop of 0.1 s.
    StepSeconds(0.07f);
    EXPECT_FALSE(shop.opening());
    EXPECT_EQ(Opened(), (Ids{0, 2}));
    EXPECT_EQ(PolishMachineLogic::GetUserCurPolishMachineId(), 2);
    EXPECT_TRUE(Framed(shop, 2));
    EXPECT_EQ(Model(shop), "Machine 2(Clone)");
    EXPECT_FALSE(shop.polishElemList()[2]->NonOpenedRandomImage->activeSelf());
    EXPECT_EQ(opened, 1);
}

TEST_F(ToolsShop, ThePigAloneIsOpenedAtOnceWithoutBecomingCurrentAndTheLastMachineNeverOpens) {
    // With 0 and 2 owned the pig is the only closed tile left. 5000 coins cover even the dearest
    // price of the fixture, 2000.
    auto& shop = Open(5000, {2});
    shop.OpenNewRandomMachine();
    EXPECT_FALSE(shop.opening());
    EXPECT_EQ(Opened(), (Ids{0, 1, 2}));
    EXPECT_EQ(PolishMachineLogic::GetUserCurPolishMachineId(), 0);
    EXPECT_FALSE(shop.OpenNewRandomBtn->gameObject().activeSelf()) << "no closed tile is left";
    const int coins = Money();
    // Machine 3 is still closed and the coins would do, so only the lack of a closed tile stops
    // this call.
    shop.OpenNewRandomMachine();
    EXPECT_EQ(Money(), coins);
    EXPECT_EQ(Opened(), (Ids{0, 1, 2})) << "machine 3 has no tile and is never opened here";
}

TEST_F(ToolsShop, TheMoneyIsLookedAtAgainWhenTheOpeningStartsAndASecondPressPaysNothing) {
    auto& shop = Open(800);
    ASSERT_TRUE(shop.OpenNewRandomBtn->interactable());
    // The coins went elsewhere after the button was refreshed.
    Store().SetInt(UserData::Money, 799);
    // The button is still usable from the time of 800 coins, but the call reads the store again
    // and finds 799, one short.
    shop.OpenNewRandomMachine();
    EXPECT_FALSE(shop.opening());
    EXPECT_EQ(Money(), 799);
    EXPECT_EQ(Opened(), (Ids{0}));

    SetMoney(2000);
    shop.OpenNewRandomMachine();
    ASSERT_TRUE(shop.opening());
    // A second press during the opening must neither pay nor start another: 2000 - 800 = 1200
    // stays.
    shop.OpenNewRandomMachine();
    EXPECT_EQ(Money(), 1200) << "paid once";
    EXPECT_FALSE(shop.OpenNewRandomBtn->interactable()) << "not usable while it runs";
}

TEST_F(ToolsShop, TheOpenRandomButtonShowsItsStateAndFollowsTheMoney) {
    auto& shop = Open(100);
    EXPECT_EQ(shop.OpenNewRandomPriceText->text, "800");
    EXPECT_FALSE(shop.OpenNewRandomBtn->interactable());
    EXPECT_EQ(shop.OpenNewRandomBtnGroup->alpha, 0.5f);
    // Colour 1 is for a price the player can't pay, colour 0 for one they can.
    EXPECT_EQ(shop.OpenNewRandomTextBtnOutLine->effectColor, shop.OpenNewRandomBtnOutLineColors[1]);
    SetMoney(900);
    // No frame is stepped after SetMoney, so the button has to follow the change of money
    // directly.
    EXPECT_TRUE(shop.OpenNewRandomBtn->interactable());
    EXPECT_EQ(shop.OpenNewRandomBtnGroup->alpha, 1.0f);
    EXPECT_EQ(shop.OpenNewRandomPriceBtnOutLine->effectColor, shop.OpenNewRandomBtnOutLineColors[0]);
}

TEST_F(ToolsShop, EndingTheOpeningEarlyStillDeliversThePaidMachineOnce) {
    struct Row {
        const char* how;
        void (*end)(PolishShopController&);
    };
    const Row rows[] = {
        {"the close button", [](PolishShopController& shop) { shop.OnCloseButtonClick(); }},
        {"the tab is left", [](PolishShopController& shop) { shop.gameObject().SetActive(false); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        SetUp();
        auto& shop = Open(800);
        shop.OpenNewRandomMachine();
        ASSERT_TRUE(ShopPurchases::PendingMachine());
        // The target is fixed and recorded when the price is paid, before a frame of the opening
        // has run.
        EXPECT_EQ(ShopPurchases::PendingMachine()->id, 2);
        // Comes straight after the payment, so the hop has had no time to finish and the delivery
        // must come from the ending itself.
        row.end(shop);
        Step();
        EXPECT_EQ(Opened(), (Ids{0, 2}));
        EXPECT_EQ(PolishMachineLogic::GetUserCurPolishMachineId(), 2);
        EXPECT_FALSE(ShopPurchases::PendingMachine());
        EXPECT_EQ(Money(), 0);
        shop.gameObject().SetActive(true);
        Step();
        EXPECT_TRUE(Framed(shop, 2)) << "the tab shows it when it comes back";
        EXPECT_EQ(Model(shop), "Machine 2(Clone)");
    }
}

TEST_F(ToolsShop, AProcessKilledDuringTheOpeningOpensThePaidMachineAtTheNextStart) {
    auto& shop = Open(3000);
    shop.OpenNewRandomMachine();
    // Read before the restart, because `shop` goes with the old engine.
    const int target = shop.hops().back();
    KillAndRestart();
    // 3000 - 800: the price was in the store before the kill.
    EXPECT_EQ(Money(), 2200);
    // The recovery runs for a frame before the machines exist, so the record has to be kept until
    // they are there to receive it.
    E().CreateObject("Windows").AddComponent<ShopPurchaseRecovery>();
    Step();
    // `logic` still points into the ended process and must be renewed before Opened() is called.
    logic = &MakeMachines();
    Step();
    EXPECT_EQ(Opened(), (Ids{0, target}));
    EXPECT_EQ(PolishMachineLogic::GetUserCurPolishMachineId(), target);
    EXPECT_FALSE(ShopPurchases::PendingMachine());
}

}  // namespace
}  // namespace shops_test
