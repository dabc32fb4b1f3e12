#include "flow/order_screen_controller.h"

#include <gtest/gtest.h>

#include "cutting/stones_configs.h"
#include "flow/animation_events.h"
#include "flow/custom_tags.h"
#include "platform/prefs.h"
#include "player/user_data.h"
#include "tests/flow/flow_screen_fixture.h"

namespace flow_screens_test {
namespace {

using AdsModule::AdStatus;

constexpr const char* kPlacement = "order_interstitial";
// Tests tap 10 units in from the two button positions. The buttons are 100 wide and 200 apart, so
// a tap on one cannot land on the other.
constexpr engine::Vector2 kShopButtonAt{20, 20};     // tagged "StopsWorldInteractions"
constexpr engine::Vector2 kPlainButtonAt{220, 20};   // an ordinary control
constexpr engine::Vector2 kWorldAt{360, 700};        // nothing of the interface there

// Stands in for the game controller's stone build: sets the order screen up
// when the screen starts.
class LevelStartStub : public engine::ComponentOf<LevelStartStub> {
public:
    // Init fills the holders and asks for the interstitial, so it has to run after Build has wired
    // the fields. Tests can therefore check the result straight after a load.
    void Start() override {
        if (OrderScreenController::Instance) OrderScreenController::Instance->Init();
    }
};

class OrderScreenTest : public FlowScreenTest {
protected:
    // Registers the builder without loading, so each test can first install an ads manager or save
    // a level and gem index that the starting screen will read.
    void SetUp() override {
        FlowScreenTest::SetUp();
        RegisterGameScreen([](engine::Engine& e) { Build(e); });
    }

    static void Build(engine::Engine& e) {
        AnalyticsHub(e);
        Localization(e, {{"order", "Order"}});
        auto& catalogue = Make(e, "StonesConfigs").AddComponent<cutting::StonesConfigs>();
        // The number in a ring's name is its catalogue index, so a test can tell from the clone's
        // name which entry was picked. The rotations are 0, 10, 20 and 30 degrees.
        for (int i = 0; i < 4; ++i) {
            cutting::StonesConfigs::StoneConfig c;
            c.ringPrefab = &e.CreateTemplate("Ring_" + std::to_string(i));
            c.finalRotation = 10.0f * static_cast<float>(i);
            catalogue.stonesConfig.push_back(std::move(c));
        }

        engine::Transform& canvas = Canvas(e, "GameUI");
        // The tag is what makes the order screen ignore a press here; the next button has none and
        // so counts as a press on the world.
        ButtonObject(e, "PolishShopBtn", canvas, kShopButtonAt, {100, 60}).gameObject().tag =
            CustomTags::StopsWorldInteractions;
        ButtonObject(e, "VibroButton", canvas, kPlainButtonAt, {100, 60});

        engine::GameObject& screen = Make(e, "OrderScreen");
        auto& order = screen.AddComponent<OrderScreenController>();
        order.placementHolder = &screen.AddComponent<AdsModule::AdPlacementHolder>();
        order.placementHolder->placementName = kPlacement;
        order.orderNumber = &Label(e, "OrderNumber", canvas, "ORDER");
        // Made without the false that both previews get, so the single-order test can see that the
        // order screen itself hides it.
        order.vipIcon = &Make(e, "VipIcon", &screen.transform());
        order.ClientOrderPreview = &Make(e, "ClientOrderPreview", &screen.transform(), false);
        order.RingPreviewHolder = &Make(e, "RingPreviewHolder", &order.ClientOrderPreview->transform()).transform();
        order.StonePreviewHolder = &Make(e, "StonePreviewHolder", &order.ClientOrderPreview->transform()).transform();
        order.ComplexOrderPreview = &Make(e, "ComplexOrderPreview", &screen.transform(), false);
        order.table = &Make(e, "Table", &screen.transform());
        order.decorPrefab = &e.CreateTemplate("Decor");

        engine::GameObject& container = Make(e, "CharacterContainer", &screen.transform());
        order.characterContainer = &container.transform();
        order.characterContainerAC = &AnimatorOn(container, {OrderScreenController::WalkTrigger});
        // The relay sits on the same object as the container's animator and passes the end of the
        // walk on to the order screen.
        container.AddComponent<CharacterContainerEvents>();
        for (int i = 0; i < 2; ++i) {
            engine::GameObject& client = e.CreateTemplate("Client_" + std::to_string(i));
            AnimatorOn(client, {OrderScreenController::WalkTrigger, OrderScreenController::IdleTrigger});
            order.chars.emplace_back(&client);
        }
        Make(e, "LevelStart").AddComponent<LevelStartStub>();
    }

    // Looks the instance up at each call, so it follows a reload. Call it after the first load.
    OrderScreenController& Order() { return *OrderScreenController::Instance; }
    engine::GameObject& Child(engine::Transform& parent, int i) { return parent.GetChild(i).gameObject(); }
};

TEST_F(OrderScreenTest, OnlyTheFirstOrderOfAProcessSkipsTheInterstitial) {
    FakeAdsManager& ads = InstallAdsManager();
    // Values other than the reset ones, so the first order leaving them alone can be told from the
    // second order clearing them.
    UserData::Instance().SetOrdersWithoutRewarded(3);
    UserData::Instance().SetUserWatchedRewardedAd(true);

    harness->Load(kGameScreen);
    EXPECT_EQ(ads.Count("ShowInterstitial"), 0);
    EXPECT_EQ(UserData::Instance().OrdersWithoutRewarded(), 3);
    EXPECT_TRUE(UserData::Instance().UserWatchedRewardedAd());
    EXPECT_EQ(ReportCount("ads_requested"), 0) << Reports();

    // The next order, and a restart of it, each ask once.
    for (int order = 2; order <= 3; ++order) {
        SCOPED_TRACE(order);
        harness->Load(kGameScreen);
        // The fake counts over both rounds: order 2 brings the total to 1, order 3 to 2.
        ASSERT_EQ(ads.Count("ShowInterstitial"), order - 1);
        EXPECT_EQ(ads.requests.back().placement, kPlacement);
        EXPECT_EQ(UserData::Instance().OrdersWithoutRewarded(), 0);
        // The default of -1 tells a saved 0 from a value that was not written.
        EXPECT_EQ(engine::Prefs().GetInt(UserData::OrdersWithoutRewardedPref, -1), 0);
        EXPECT_FALSE(UserData::Instance().UserWatchedRewardedAd());
        EXPECT_EQ(ReportCount("{\"interstitials\":{\"ads_requested\""), order - 1) << Reports();
    }

    // A new process starts with a free order again.
    harness->NewProcess();
    // The new process gets its own manager, whose count starts at zero.
    FakeAdsManager& fresh = InstallAdsManager();
    harness->Load(kGameScreen);
    EXPECT_EQ(fresh.Count("ShowInterstitial"), 0);
}

TEST_F(OrderScreenTest, OnlyAShownInterstitialIsReportedAsShown) {
    FakeAdsManager& ads = InstallAdsManager();
    harness->Load(kGameScreen);
    // The first order asks for nothing, so a second load is needed to get a request to answer.
    harness->Load(kGameScreen);
    ASSERT_EQ(ads.Count("ShowInterstitial"), 1);
    for (AdStatus status : {AdStatus::Failed, AdStatus::Closed, AdStatus::NoLoadedBlocks}) ads.Answer(status);
    EXPECT_EQ(ReportCount("ads_shown"), 0) << Reports();
    ads.Answer(AdStatus::Ok);
    EXPECT_EQ(ReportCount("{\"interstitials\":{\"ads_shown\""), 1) << Reports();
    // An answer after the screen is gone still only reports.
    harness->Load(kGameScreen);
    // The third load made a request of its own, so front() picks the callback of the screen that
    // has been replaced. It must report without touching that screen, which makes the total 2.
    ads.callbacks.front()(AdStatus::Ok);
    EXPECT_EQ(ReportCount("ads_shown"), 2) << Reports();
}

TEST_F(OrderScreenTest, WithoutAnAdsManagerNothingIsRequestedAndThePressStillStartsTheOrder) {
    harness->Load(kGameScreen);
    // The first load skips the request and logs nothing; the second tries it and logs the single
    // error. Without a request there is no ads_requested report either.
    harness->Load(kGameScreen);
    EXPECT_EQ(Logged(engine::LogLevel::Error, AdsModule::NoAdsManagerMessage), 1);
    EXPECT_EQ(ReportCount("ads_requested"), 0) << Reports();
    EXPECT_EQ(UserData::Instance().OrdersWithoutRewarded(), 0);

    harness->Tap(kWorldAt);
    EXPECT_TRUE(Order().orderTaken());
    // Taking the order cancels the interstitial, which misses the manager too and logs the second
    // error. The level start reports are sent all the same.
    EXPECT_EQ(Logged(engine::LogLevel::Error, AdsModule::NoAdsManagerMessage), 2);
    EXPECT_EQ(ReportCount("{\"main\":{\"level_start\":1}}"), 1) << Reports();
    EXPECT_EQ(ReportCount("{\"New_progress\":{\"Level_1\":\"1_level_start\"}}"), 1) << Reports();
}

TEST_F(OrderScreenTest, OnlyAPressOffTaggedControlsTakesTheOrderAndOnlyOnce) {
    FakeAdsManager& ads = InstallAdsManager();
    harness->Load(kGameScreen);
    harness->Tap(kShopButtonAt + engine::Vector2{10, 10});
    EXPECT_FALSE(Order().orderTaken());
    EXPECT_EQ(ads.Count("CancelInterstitial"), 0);

    // An ordinary control does not shield the world: pressing it takes the order and cancels the
    // interstitial.
    harness->Tap(kPlainButtonAt + engine::Vector2{10, 10});
    EXPECT_TRUE(Order().orderTaken());
    ASSERT_EQ(ads.Count("CancelInterstitial"), 1);
    EXPECT_EQ(ads.requests.back().placement, kPlacement);

    // The order is already taken, so this press must neither cancel nor report the level start
    // again.
    harness->Tap(kWorldAt);
    EXPECT_EQ(ads.Count("CancelInterstitial"), 1);
    EXPECT_EQ(ReportCount("{\"main\":{\"level_start\""), 1) << Reports();
}

TEST_F(OrderScreenTest, ASingleOrderShowsTheLevelAndTheSavedStonesRing) {
    // Level and gem index differ on purpose: the title must come from the level, giving "Order 3",
    // and the ring from the gem index, giving Ring_2.
    UserData::Instance().SetLevel(3);
    UserData::Instance().SetGemIndex(2);
    harness->Load(kGameScreen);
    EXPECT_EQ(Order().orderNumber->text, "Order 3");
    EXPECT_FALSE(Order().vipIcon->activeSelf());
    ASSERT_EQ(Order().RingPreviewHolder->childCount(), 1);
    EXPECT_EQ(Child(*Order().RingPreviewHolder, 0).name, "Ring_2(Clone)");
    // A decoration prefab is assigned, yet a single order puts nothing on the table.
    EXPECT_EQ(Order().table->transform().childCount(), 0);
}

TEST_F(OrderScreenTest, TheClientWalksInAndThePreviewShowsWhenItArrives) {
    harness->Load(kGameScreen);
    engine::Transform& container = *Order().characterContainer;
    ASSERT_EQ(container.childCount(), 1);
    const std::string client = Child(container, 0).name;
    // Either template may be chosen, so the test accepts both names.
    EXPECT_TRUE(client == "Client_0(Clone)" || client == "Client_1(Clone)") << client;
    ASSERT_TRUE(OrderScreenController::characterAC);
    // The static animator must be that of the client standing in the container, not that of the
    // template it was cloned from.
    EXPECT_EQ(&OrderScreenController::characterAC->gameObject(), &Child(container, 0));

    // The container is hidden with the client until 0.1 s later.
    EXPECT_FALSE(container.gameObject().activeSelf());
    // 0.15 s passes the 0.1 s delay. The container appears, but the preview still waits for the
    // end of the walk.
    harness->StepSeconds(0.15f);
    EXPECT_TRUE(container.gameObject().activeSelf());
    EXPECT_FALSE(Order().ClientOrderPreview->activeSelf());

    // The end of the walk animation reaches the order screen through the relay.
    container.gameObject().GetComponent<CharacterContainerEvents>()->OnAnimationEvent(AnimationEventNamed("OnWalkFinished"));
    EXPECT_TRUE(Order().ClientOrderPreview->activeSelf());
    EXPECT_FALSE(Order().ComplexOrderPreview->activeSelf());
    EXPECT_TRUE(OrderScreenController::characterAC->GetBool(OrderScreenController::IdleTrigger));
}

TEST_F(OrderScreenTest, AClosedShopLetsTheClientStand) {
    harness->Load(kGameScreen);
    // Called straight after the load, with no walk event, so the idle state and the position come
    // from this call.
    Order().OnShopClosed();
    ASSERT_TRUE(OrderScreenController::characterAC);
    EXPECT_TRUE(OrderScreenController::characterAC->GetBool(OrderScreenController::IdleTrigger));
    EXPECT_FLOAT_EQ(OrderScreenController::characterAC->transform().localPosition.x,
                    OrderScreenController::ShopClosedClientX);
}

}  // namespace
}  // namespace flow_screens_test
