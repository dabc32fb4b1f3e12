// The shop on the shipped game screen at 720 x 1280, played by taps: the
// shop button opens it over the hidden game UI, the tabs switch pages, a
// contour is bought with the real buttons, the close button and the back
// key (Escape) bring the game screen back, and the texts come in English
// and Russian.
#include <string>

#include "cutting/user_stones.h"
#include "player/user_data.h"
#include "shops/polish_shop_controller.h"
#include "shops/shop_contour_tab_controller.h"
#include "shops/shop_tabs_controller.h"
#include "tests/content/release_game/release_game_fixture.h"
#include "ui/windows_manager.h"

namespace release_game_test {
namespace {

// Gives the pixel to hand to Tap, worked out from the widget's laid-out screen rectangle rather
// than written as a number: x = 600 with width 80 gives 640. The component's own object must carry
// a RectTransform, since the lookup is dereferenced unchecked.
engine::Vector2 CentreOf(const engine::Component& c) {
    const engine::Rect r = c.gameObject().GetComponent<ui::RectTransform>()->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

class ShopScreen : public ReleaseGameTest {
protected:
    // A failed ASSERT here returns from this helper only, not from the test that called it, so
    // callers assert on the shop or its tab again before using it. The order is not taken on the
    // way, so the game stays at CharacterOrder.
    void OpenShop() {
        Load();
        StepSeconds(1.0f);
        ASSERT_TRUE(gc().PolishShopBtn && gc().PolishShopBtn->gameObject().activeInHierarchy());
        Tap(CentreOf(*gc().PolishShopBtn));
        Step();
    }
    // Looked up afresh at each call, so no pointer is kept across a close; null is how ShopShown
    // tells that the shop is closed.
    ShopTabsController* Tabs() { return E().FindObjectOfType<ShopTabsController>(); }
    bool ShopShown() { return Tabs() != nullptr; }
    // The key is held for one frame and released for the next, so a second call counts as a new
    // press.
    void Back() {
        E().input().SetKey(engine::KeyCode::Escape, true);
        Step();
        E().input().SetKey(engine::KeyCode::Escape, false);
        Step();
    }
};

TEST_F(ShopScreen, TheShopButtonOpensTheShopOverTheHiddenGameUiAndCloseBringsItBack) {
    OpenShop();
    ASSERT_TRUE(ShopShown());
    EXPECT_TRUE(gc().shopOpened);
    EXPECT_FALSE(gc().GameUI->activeSelf());
    EXPECT_FALSE(gc().GameScreens->activeSelf());
    EXPECT_TRUE(gc().PolishShopScreen->activeSelf());
    EXPECT_EQ(BaseModule::WindowsManager::_instance->openWindows().size(), 2u) << "the game window and the shop";
    EXPECT_EQ(Tabs()->activeTab(), ShopTabsController::Tabs::Contours);

    // A tap where the order would be taken stays in the shop.
    Tap({360, 640});
    EXPECT_EQ(gc().currentStep(), GameController::Steps::CharacterOrder);

    Tap(CentreOf(*Tabs()->toolsTabData.button));
    Step();
    EXPECT_EQ(Tabs()->activeTab(), ShopTabsController::Tabs::Tools);
    auto* tools = E().FindObjectOfType<PolishShopController>();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->polishElemList().size(), 3u);
    ASSERT_NE(tools->CurrentMachine(), nullptr);
    EXPECT_TRUE(tools->CurrentMachine()->activeInHierarchy()) << "the current machine's model shows";

    Tap(CentreOf(*Tabs()->closeButton));
    Step();
    EXPECT_FALSE(ShopShown());
    EXPECT_FALSE(gc().shopOpened);
    EXPECT_TRUE(gc().GameUI->activeSelf());
    EXPECT_TRUE(gc().GameScreens->activeSelf());
    // The old pointer is only compared with null here, not dereferenced, because its object may
    // already be destroyed.
    EXPECT_FALSE(tools && E().FindObjectOfType<PolishShopController>()) << "the window is gone";
    // The model hangs under the camera, not under the shop window, so its removal has to be
    // checked separately.
    EXPECT_FALSE(E().Find("CameraRig/Main Camera/ShopMachineView")) << "the model went with the tab";
}

TEST_F(ShopScreen, TheBackKeyClosesTheShopAndNothingElse) {
    OpenShop();
    ASSERT_TRUE(ShopShown());
    Back();
    EXPECT_FALSE(ShopShown());
    EXPECT_TRUE(gc().GameUI->activeSelf());
    // With the shop gone this second press reaches the game window, which must neither close nor
    // quit the game.
    Back();
    EXPECT_FALSE(E().quitRequested()) << "the game window alone with canExit off";
    EXPECT_EQ(BaseModule::WindowsManager::_instance->openWindows().size(), 1u);
}

TEST_F(ShopScreen, AContourIsBoughtWithTheButtonsAndClosingMidSweepStillGivesIt) {
    UserData::Instance().SetMoney(600);
    OpenShop();
    auto* tab = E().FindObjectOfType<ShopContourTabController>();
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(tab->buyButton->interactable());
    Tap(CentreOf(*tab->buyButton));
    ASSERT_TRUE(tab->sweeping());
    // Read before the shop closes, because the tab is not to be touched afterwards.
    const int chosen = tab->chosen();
    // The price of 500 is taken on the press (600 - 500 = 100), while the sweep is still running.
    EXPECT_EQ(UserData::Instance().GetMoney(), 100);
    StepSeconds(0.3f);
    // 0.3 s is 18 frames, well short of the sweep's end, so the Back below interrupts it.
    ASSERT_TRUE(tab->sweeping()) << "four locked tiles: 1.6 s";
    Back();
    const auto owned = cutting::UserStones::Instance().GetUnlockedContours();
    // Exactly one entry: closing early must neither lose the paid contour nor add it twice.
    EXPECT_EQ(std::count(owned.begin(), owned.end(), chosen), 1);

    // The next opening shows it owned and prices the next one.
    Tap(CentreOf(*gc().PolishShopBtn));
    Step();
    // The earlier pointer belonged to the closed shop, so the tab is found again.
    tab = E().FindObjectOfType<ShopContourTabController>();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->lockedTiles().size(), 3u);
    EXPECT_EQ(tab->shapePrice->text, "1000");
}

TEST_F(ShopScreen, TheShopSpeaksEnglishAndRussian) {
    struct Case {
        const char* language;
        const char* contours;
        const char* tools;
        const char* buy;
    };
    for (const Case& c : {Case{"English", "Shapes", "Tools", "BUY"}, Case{"Russian", "Формы", "Инструменты", "КУПИТЬ"}}) {
        SCOPED_TRACE(c.language);
        // The language is applied in SetUp, so each case needs a fresh engine. The framework's own
        // TearDown pairs with the last SetUp.
        TearDown();
        language = c.language;
        SetUp();
        OpenShop();
        ASSERT_TRUE(ShopShown());
        EXPECT_EQ(Tabs()->contoursTabData.text->text, c.contours);
        EXPECT_EQ(Tabs()->toolsTabData.text->text, c.tools);
        auto* tab = E().FindObjectOfType<ShopContourTabController>();
        EXPECT_EQ(tab->buyButton->transform().Find("Text")->gameObject().GetComponent<ui::Text>()->text, c.buy);
    }
}

}  // namespace
}  // namespace release_game_test
