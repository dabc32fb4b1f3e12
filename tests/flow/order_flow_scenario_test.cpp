// One order played on the game screen with its order and final screens:
// the client arrives, the first press starts cutting, the final screen shows
// the finished ring and the client, pays the settled total, and the next
// order loads with its interstitial.
#include <gtest/gtest.h>

#include "cutting/contour_picker_widget.h"
#include "flow/final_screen_controller.h"
#include "flow/money_progress.h"
#include "flow/order_screen_controller.h"
#include "platform/prefs.h"
#include "player/user_data.h"
#include "tests/flow/flow_screen_fixture.h"
#include "tests/flow/game_screen_fixture.h"

namespace {

using flow_screens_test::FakeAdsManager;
using flow_screens_test::FlowScreenTest;

constexpr const char* kPlacement = "order_interstitial";
constexpr engine::Vector2 kWorldAt{40, 40};      // no control there
constexpr engine::Vector2 kContinueAt{50, 140};  // the continue button, clear of the fixture's controls

// Adds the order screen and the final screen to the fixture's game screen,
// wired to the controller's client container and step groups.
void AddOrderAndFinalScreens(GameController& gc) {
    engine::Engine& e = gc.engine();

    engine::GameObject& orderRoot = *gc.orderObjects.front();
    engine::GameObject& orderObject = e.CreateObject("OrderScreenController", &orderRoot.transform());
    auto& order = orderObject.AddComponent<OrderScreenController>();
    order.placementHolder = &orderObject.AddComponent<AdsModule::AdPlacementHolder>();
    order.placementHolder->placementName = kPlacement;
    order.characterContainer = gc.characterContainer;
    order.characterContainerAC = &FlowScreenTest::AnimatorOn(gc.characterContainer->gameObject(), {"Walk"});
    for (int i = 0; i < 2; ++i) {
        engine::GameObject& client = e.CreateTemplate("Client_" + std::to_string(i));
        FlowScreenTest::AnimatorOn(client, {"Walk", "Idle", "Good", "Bad"});
        order.chars.emplace_back(&client);
    }
    order.ClientOrderPreview = &e.CreateObject("ClientOrderPreview", &orderObject.transform());
    order.ClientOrderPreview->SetActive(false);
    order.RingPreviewHolder = &e.CreateObject("OrderRingPreview", &order.ClientOrderPreview->transform()).transform();
    order.StonePreviewHolder = &e.CreateObject("OrderStonePreview", &order.ClientOrderPreview->transform()).transform();
    order.table = &e.CreateObject("Table");
    e.CreateObject("TableLamp", &order.table->transform());

    engine::GameObject& finalUI = *gc.finalObjects.front();
    auto& final = finalUI.AddComponent<FinalScreenController>();
    engine::GameObject& claim = FlowScreenTest::UI(e, "ClaimButton", finalUI.transform());
    claim.AddComponent<ui::Image>();
    final.claimButton = &claim.AddComponent<ui::Button>();
    claim.AddComponent<flow_screens_test::FakeRewardedButton>();
    claim.SetActive(false);  // out of the way of the continue button
    engine::GameObject& next = FlowScreenTest::UI(e, "ContinueButton", finalUI.transform());
    // The final group is a 100 x 100 square in the middle of the screen,
    // under the fixture's other controls; the button sits in the lower left
    // corner of the screen, 10..90 x 100..180 pixels.
    auto& rect = *next.GetComponent<ui::RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.anchoredPosition = {-300, -490};
    rect.sizeDelta = {80, 80};
    next.AddComponent<ui::Image>();
    final.continueButton = &next.AddComponent<ui::Button>();
    final.moneyValue = &FlowScreenTest::Label(e, "FinalMoney", finalUI.transform(), "?");
    final.finalText = &FlowScreenTest::Label(e, "FinalText", finalUI.transform(), "?");
    final.finalRingView = &e.CreateObject("FinalRingView", &finalUI.transform());
    final.ringPreviewHolder = &e.CreateObject("FinalRing", &final.finalRingView->transform()).transform();
    final.stonePreviewHolder = &e.CreateObject("FinalStone", &final.finalRingView->transform()).transform();
    final.finalDecorationView = &e.CreateObject("FinalDecorationView", &finalUI.transform());
    final.tableWrap = &e.CreateObject("TableWrap", &finalUI.transform()).transform();
    final.characterWrap = &e.CreateObject("CharacterWrap", &finalUI.transform()).transform();
}

class OrderFlowScenarioTest : public flow_test::GameScreenTest {
protected:
    FakeAdsManager& InstallAdsManager() {
        engine::GameObject& o = E().CreateObject("AdsManager");
        E().DontDestroyOnLoad(o);
        return o.AddComponent<FakeAdsManager>();
    }
    FinalScreenController& Final() { return *gc().finalObjects.front()->GetComponent<FinalScreenController>(); }
    static float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }
};

TEST_F(OrderFlowScenarioTest, FromTheClientsArrivalToThePayout) {
    FakeAdsManager& ads = InstallAdsManager();
    options.tune = AddOrderAndFinalScreens;
    LoadGame();

    // The order screen: the client walks in and the order shows the ring
    // and the clean stone, turned as the catalogue says; no interstitial for
    // the first order of the process.
    OrderScreenController& order = *OrderScreenController::Instance;
    EXPECT_EQ(gc().GetCharacter(), &gc().characterContainer->gameObject());
    EXPECT_EQ(gc().GetTable(), order.table.get());
    ASSERT_EQ(order.RingPreviewHolder->childCount(), 1);
    EXPECT_EQ(order.RingPreviewHolder->GetChild(0).gameObject().name, "Ring_0(Clone)");
    ASSERT_EQ(order.StonePreviewHolder->childCount(), 1);
    EXPECT_NEAR(Signed(order.StonePreviewHolder->GetChild(0).localEulerAngles().x), 30, 1e-3f);
    EXPECT_EQ(ads.Count("ShowInterstitial"), 0);

    harness->Tap(kWorldAt);
    EXPECT_EQ(gc().currentStep(), GameController::Steps::Sharp);
    EXPECT_EQ(ads.Count("CancelInterstitial"), 1);

    // The order is done: 47 coins earned with another contour than ordered.
    MoneyProgress::moneyEarned = 47;
    ContourPickerWidget::IsGoodResult = false;
    gc().InitFinalStep();
    harness->Step();
    FinalScreenController& final = Final();
    EXPECT_EQ(final.moneyValue->text, "+38");
    EXPECT_EQ(engine::Prefs().GetInt(UserData::CurrentLevel, -1), 2);
    EXPECT_EQ(engine::Prefs().GetInt(UserData::GemIndex, -1), 1);

    // The finished ring, the stone set in it, the client and the table.
    ASSERT_EQ(final.ringPreviewHolder->childCount(), 1);
    EXPECT_NE(final.ringPreviewHolder->GetChild(0).gameObject().GetComponent<engine::Renderer>(), nullptr);
    ASSERT_EQ(final.stonePreviewHolder->childCount(), 1);
    const engine::Vector3 stone = final.stonePreviewHolder->GetChild(0).localEulerAngles();
    EXPECT_NEAR(Signed(stone.x), 30, 1e-3f);
    EXPECT_NEAR(Signed(stone.y), 30, 1e-3f);
    ASSERT_EQ(final.characterWrap->childCount(), 1);
    engine::Transform& client = final.characterWrap->GetChild(0);
    EXPECT_FLOAT_EQ(client.localPosition.x, 0);
    EXPECT_NEAR(client.localEulerAngles().y, 180, 1e-3f);
    EXPECT_FALSE(client.gameObject().GetComponent<engine::Animator>()->enabled());
    ASSERT_NE(final.characterAnimator(), nullptr);
    EXPECT_TRUE(final.characterAnimator()->GetBool("Bad"));
    ASSERT_EQ(final.tableWrap->childCount(), 1);
    EXPECT_EQ(final.tableWrap->GetChild(0).childCount(), 1);

    // Going on pays the settled total and loads the next order, which asks
    // for its interstitial.
    harness->Tap(kContinueAt);
    EXPECT_EQ(UserData::Instance().GetMoney(), 38);
    EXPECT_EQ(MoneyProgress::moneyEarned, 0);
    harness->Step();  // the new screen starts
    ASSERT_TRUE(GameController::Instance);
    EXPECT_EQ(gc().currentStep(), GameController::Steps::CharacterOrder);
    ASSERT_EQ(ads.Count("ShowInterstitial"), 1);
    EXPECT_EQ(ads.requests.back().placement, kPlacement);
}

}  // namespace
