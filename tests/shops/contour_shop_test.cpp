// The Contours tab: one tile per contour but the elite one, the escalating
// price, the sweep over the locked tiles, what the player sees at the next
// opening, and a paid contour that is delivered once whatever ends the sweep.
#include <algorithm>
#include <string>
#include <vector>

#include "shops/shop_purchases.h"
#include "shops/shop_window.h"
#include "tests/shops/shops_fixture.h"

namespace shops_test {
namespace {

using Ids = std::vector<int>;

// Drives the contour tab through its own calls and reads the result back from the store, the coins
// and the tile images. Open sets up ownership and coins first and builds the tab last, so its
// first frame already shows them. Buy takes the coins, picks the contour and keeps a pending
// record at once; the contour becomes owned only when the sweep ends, is cut short, or is
// recovered by the next process. The tests stop at chosen moments of that path and check that one
// payment gives one contour.
class ContourShop : public ShopTest {
protected:
    // A null `owned` leaves the ownership key unwritten, which gives the default contours 0 to 4;
    // otherwise it is a comma-separated id list stored as it stands.
    ShopContourTabController& Open(int coins, const char* owned = nullptr) {
        MakeContours();
        if (owned) Store().SetString(cutting::UserStones::UserAvailableStones, owned);
        SetMoney(coins);
        auto& tab = MakeContourTab();
        Step();
        return tab;
    }
    // Both conditions are needed: a tile counts as owned when its picture is on and its lock icon
    // is off. The two children are found by name, so they must match the names in MakeContourTab.
    static bool ShowsOwned(engine::GameObject& tile) {
        return tile.transform().Find("Contour")->gameObject().activeSelf() &&
               !tile.transform().Find("UnlockedIcon")->gameObject().activeSelf();
    }
    // Counts instead of searching, so a contour delivered twice shows up as 2.
    static int Count(const Ids& ids, int id) { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }
    // Buys and lets the sweep end; returns the contour it gave.
    int BuyAndWait(ShopContourTabController& tab) {
        tab.Buy();
        const int chosen = tab.chosen();
        // The limit of 10 s is ample: the longest sweep here has seven locked tiles, 7 x 4 steps
        // of 0.1 s, or 2.8 s.
        harness->StepUntil([&] { return !tab.sweeping(); }, 10);
        return chosen;
    }
};

TEST_F(ContourShop, TenContoursWithTheDefaultOwnershipLockFiveToEightAndTheEliteGetsNoTile) {
    auto& tab = Open(0);
    EXPECT_EQ(tab.allShapes(), (Ids{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(tab.lockedTiles(), (Ids{5, 6, 7, 8}));
    EXPECT_EQ(tab.shapesContainer->childCount(), 9);
    EXPECT_EQ(tab.Tile(9), nullptr);
    for (int id = 0; id <= 4; ++id) {
        ASSERT_TRUE(ShowsOwned(*tab.Tile(id))) << id;
        EXPECT_EQ(tab.Tile(id)->transform().Find("Contour")->gameObject().GetComponent<ui::Image>()->sprite->name,
                  "shop_" + std::to_string(id));
    }
    for (int id = 5; id <= 8; ++id) EXPECT_FALSE(ShowsOwned(*tab.Tile(id))) << id;
    EXPECT_FALSE(tab.buyButton->interactable()) << "no coins";
    EXPECT_EQ(tab.shapePrice->text, "500");
}

TEST_F(ContourShop, PricesAre500Then1000Then1500ThenAlways2000) {
    struct Row {
        int bought, price;
    };
    // The argument is the number of contours bought so far; the row for 40 checks that the price
    // stays at its cap far beyond the last step.
    for (const Row& row : {Row{0, 500}, Row{1, 1000}, Row{2, 1500}, Row{3, 2000}, Row{4, 2000}, Row{40, 2000}})
        EXPECT_EQ(ShopContourTabController::PriceAfter(row.bought), row.price) << row.bought;

    auto& tab = Open(100000, "0,1");  // seven to buy
    std::vector<int> paid;
    for (int i = 0; i < 6; ++i) {
        // The price is taken from the change in coins, so this checks what was charged and not
        // what the label says.
        const int before = Money();
        BuyAndWait(tab);
        paid.push_back(before - Money());
    }
    EXPECT_EQ(paid, (Ids{500, 1000, 1500, 2000, 2000, 2000}));
    // Despite its name, the pref holds the number of purchases, 6 here, and not a price.
    EXPECT_EQ(Store().GetInt(ShopContourTabController::ShapesPricePref), 6);
}

TEST_F(ContourShop, ABuyWithExactlyThePriceLeavesNothingAndTooLittleBuysNothing) {
    auto& tab = Open(499);
    tab.Buy();
    EXPECT_FALSE(tab.sweeping());
    EXPECT_EQ(Money(), 499);
    // Starts a new install in the middle of the test. The first `tab` belongs to the old engine
    // and must not be used after this.
    SetUp();
    auto& exact = Open(500);
    EXPECT_TRUE(exact.buyButton->interactable());
    const int got = BuyAndWait(exact);
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(Count(Owned(), got), 1);
    // Contours 0 to 4 are owned by default, so a bought one has an id of 5 or more.
    EXPECT_GE(got, 5);
    EXPECT_FALSE(exact.buyButton->interactable()) << "the next one costs 1000";
    EXPECT_EQ(exact.shapePrice->text, "1000");
}

TEST_F(ContourShop, OneLockedTileTakesOneTenthOfASecondAndTheLastBuyShowsTheNotice) {
    auto& tab = Open(500, "0,1,2,3,4,5,6,7");
    ASSERT_EQ(tab.lockedTiles(), (Ids{8}));
    tab.Buy();
    EXPECT_EQ(tab.chosen(), 8);
    // The highlight is already on the tile before a frame has run after Buy.
    EXPECT_EQ(tab.Tile(8)->transform().Find("UnlockedIcon")->gameObject().GetComponent<ui::Image>()->sprite,
              tab.unlockedIconActive);
    StepSeconds(0.05f);
    EXPECT_TRUE(tab.sweeping());
    // 0.05 + 0.07 = 0.12 s, just past the single step of 0.1 s; a lone locked tile does not get
    // the four rounds.
    StepSeconds(0.07f);
    EXPECT_FALSE(tab.sweeping());
    EXPECT_TRUE(ShowsOwned(*tab.Tile(8)));
    EXPECT_FALSE(tab.buyButton->gameObject().activeSelf());
    EXPECT_TRUE(tab.allShapesUnlockedNotice->activeSelf());
}

TEST_F(ContourShop, TheSweepVisitsEveryLockedTileFourTimesOverAndEndsOnTheChosenOne) {
    auto& tab = Open(500);
    tab.Buy();
    const int chosen = tab.chosen();
    // 4 locked tiles: 16 steps of 0.1 s.
    StepSeconds(1.55f);
    // 1.55 s falls inside the last of the 16 steps, so the highlight must already rest on the
    // chosen tile; the further 0.1 s makes 1.65 s, past the end at 1.6 s.
    EXPECT_TRUE(tab.sweeping());
    for (int id : {5, 6, 7, 8}) {
        auto* icon = tab.Tile(id)->transform().Find("UnlockedIcon")->gameObject().GetComponent<ui::Image>();
        EXPECT_EQ(icon->sprite, id == chosen ? tab.unlockedIconActive : tab.unlockedIconInactive) << id;
    }
    StepSeconds(0.1f);
    EXPECT_FALSE(tab.sweeping());
    EXPECT_EQ(tab.lockedTiles().size(), 3u);
}

TEST_F(ContourShop, AContourWonElsewhereShowsOwnedAtTheNextOpening) {
    auto& tab = Open(0);
    tab.gameObject().SetActive(false);
    cutting::UserStones::Instance().AddStone(7);  // a chest prize
    tab.gameObject().SetActive(true);
    // No frame is stepped after the page is switched on, so the tiles must be rebuilt during the
    // activation itself.
    EXPECT_EQ(tab.lockedTiles(), (Ids{5, 6, 8}));
    EXPECT_TRUE(ShowsOwned(*tab.Tile(7)));
    EXPECT_EQ(tab.shapesContainer->childCount(), 9) << "the old tiles are gone";
}

TEST_F(ContourShop, EndingTheSweepEarlyStillDeliversThePaidContourOnce) {
    struct Row {
        const char* how;
        void (*end)(ShopContourTabController&, engine::Engine&);
    };
    // The first way leaves the tab object alive but inactive, the second removes it; both must
    // finish the delivery.
    const Row rows[] = {
        {"the tab is left", [](ShopContourTabController& tab, engine::Engine&) { tab.gameObject().SetActive(false); }},
        {"the shop window goes", [](ShopContourTabController& tab, engine::Engine& e) { e.Destroy(tab.gameObject()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        SetUp();
        auto& tab = Open(700);
        tab.Buy();
        const int chosen = tab.chosen();
        EXPECT_EQ(ShopPurchases::PendingContour(), chosen) << "kept before the sweep";
        EXPECT_EQ(Money(), 200);
        // 0.35 s of a 1.6 s sweep, so the end comes while the highlight is still moving.
        StepSeconds(0.35f);
        row.end(tab, E());
        Step(2);
        EXPECT_EQ(Count(Owned(), chosen), 1);
        EXPECT_FALSE(ShopPurchases::PendingContour());
        // The purchase is counted once as well, or the next price would skip a step.
        EXPECT_EQ(Store().GetInt(ShopContourTabController::ShapesPricePref), 1);
        EXPECT_EQ(Money(), 200);
        // A later opening gives nothing more.
        auto& again = MakeContourTab();
        Step();
        EXPECT_EQ(Count(Owned(), chosen), 1);
        EXPECT_EQ(again.lockedTiles().size(), 3u);
        EXPECT_EQ(Store().GetInt(ShopContourTabController::ShapesPricePref), 1);
    }
}

TEST_F(ContourShop, AProcessKilledMidSweepDeliversThePaidContourOnceAtTheNextStart) {
    auto& tab = Open(600);
    tab.Buy();
    const int chosen = tab.chosen();
    StepSeconds(0.5f);
    KillAndRestart();
    EXPECT_EQ(Money(), 100) << "paid before the kill";
    // Between the kill and the recovery the purchase exists only as the pending record.
    EXPECT_EQ(Count(Owned(), chosen), 0) << "not yet given";

    // The game screen starts: the recovery delivers it.
    MakeContours();
    // The new process has no objects of its own, so the catalogue is built again before the
    // recovery component runs.
    E().CreateObject("Windows").AddComponent<ShopPurchaseRecovery>();
    Step();
    EXPECT_EQ(Count(Owned(), chosen), 1);
    EXPECT_FALSE(ShopPurchases::PendingContour());
    EXPECT_EQ(Store().GetInt(ShopContourTabController::ShapesPricePref), 1);
    // Starting again delivers nothing more.
    harness->NewProcess();
    MakeContours();
    E().CreateObject("Windows").AddComponent<ShopPurchaseRecovery>();
    Step();
    EXPECT_EQ(Count(Owned(), chosen), 1);
    EXPECT_EQ(Money(), 100);
}

TEST_F(ContourShop, ABadPendingRecordIsLoggedAndDropped) {
    MakeContours();
    // -3 is negative, 42 lies beyond the ten contours, and 9 is in the catalogue but is the elite
    // one, which the shop does not sell.
    for (const char* bad : {"-3", "9", "42"}) {
        Store().SetInt(ShopPurchases::PendingContourKey, std::stoi(bad));
        EXPECT_EQ(ShopPurchases::DeliverPending(), 0) << bad;
        // The key is removed too, so the bad record is not tried again at each start.
        EXPECT_FALSE(Store().HasKey(ShopPurchases::PendingContourKey));
    }
    EXPECT_EQ(Owned(), (Ids{0, 1, 2, 3, 4}));
    EXPECT_EQ(engine::Logger::Count(engine::LogLevel::Error, "Shop purchase names no contour"), 3);
}

}  // namespace
}  // namespace shops_test
