/*
 * Plays the end of an order on a small hand-built game screen and checks what is shown, paid,
 * stored and reported. SetUp registers the builder, OpenFinal loads the screen, sets the order's
 * static results and activates the final group, and each test then goes on by continue or by a
 * claim with an ad answer. Leaving the screen loads the next order, which replaces every object in
 * it, so pointers into the screen are good only until that load. Money, level and earnings live in
 * static or stored state and outlast it.
 */
#include "flow/final_screen_controller.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "cutting/contour_picker_widget.h"
#include "flow/game_controller.h"
#include "flow/money_progress.h"
#include "orders/coin_animation_events.h"
#include "orders/coins_spawner.h"
#include "platform/animator.h"
#include "platform/prefs.h"
#include "player/user_data.h"
#include "tests/flow/flow_screen_fixture.h"

namespace flow_screens_test {
namespace {

// The two buttons start 300 apart and are 200 wide, so they cannot overlap and a tap reaches only
// one of them.
constexpr engine::Vector2 kClaimAt{40, 120};
constexpr engine::Vector2 kContinueAt{340, 120};
constexpr engine::Vector2 kButtonSize{200, 80};

class FinalScreenTest : public FlowScreenTest {
public:
    void SetUp() override {
        FlowScreenTest::SetUp();
        // The builder is static and works only on the engine it is given, because it runs again
        // for every load, including the one that the final screen itself starts.
        RegisterGameScreen([](engine::Engine& e) { Build(e); });
    }

    static void Build(engine::Engine& e) {
        AnalyticsHub(e);
        Localization(e, {{"amazing", "Amazing!"}, {"no_good", "Not quite"}});
        engine::Transform& canvas = Canvas(e, "GameUI");

        engine::GameObject& bar = UI(e, "MoneyBar", canvas);
        auto& money = bar.AddComponent<MoneyProgress>();
        money.stepMoney = &Label(e, "StepMoney", bar.transform(), "0");

        // Created inactive, so that the order's results can be set before the final screen opens.
        // The tests also rely on this to recognise a freshly loaded screen.
        engine::GameObject& finalUI = UI(e, "FinalUI", canvas, false);
        auto& final = finalUI.AddComponent<FinalScreenController>();
        final.claimButton = &ButtonObject(e, "ClaimButton", finalUI.transform(), kClaimAt, kButtonSize);
        final.claimButton->gameObject().AddComponent<FakeRewardedButton>();
        // The placement name comes back in the ad reports as "Ads_double_reward".
        final.claimButton->gameObject().AddComponent<AdsModule::AdPlacementHolder>().placementName = "double_reward";
        final.continueButton = &ButtonObject(e, "ContinueButton", finalUI.transform(), kContinueAt, kButtonSize);
        // "?" matches no expected text, so the label checks pass only if opening the screen has
        // written both labels.
        final.moneyValue = &Label(e, "MoneyValue", finalUI.transform(), "?");
        final.finalText = &Label(e, "FinalText", finalUI.transform(), "?");
        // Starts hidden, so finding it active later proves that opening the screen switched it on.
        final.finalRingView = &Make(e, "FinalRingView", &finalUI.transform(), false);
        final.ringPreviewHolder = &Make(e, "RingPreviewHolder", &final.finalRingView->transform()).transform();
        final.stonePreviewHolder = &Make(e, "StonePreviewHolder", &final.finalRingView->transform()).transform();
        final.finalDecorationView = &Make(e, "FinalDecorationView", &finalUI.transform());
        final.decorationContainer = &Make(e, "DecorationContainer", &final.finalDecorationView->transform()).transform();
        final.tableWrap = &Make(e, "TableWrap", &finalUI.transform()).transform();
        final.characterWrap = &Make(e, "CharacterWrap", &finalUI.transform()).transform();
    }

    // The order ends: the steps earned `total` coins, the stone of this
    // order was stone 0, and the final step shows the final screen.
    void OpenFinal(int total, bool orderedContour) {
        harness->Load(kGameScreen);
        // These statics must be in place before the group is activated below, since opening the
        // screen settles the total from them: 47 coins stay 47 for the ordered contour and become
        // 38 for another one.
        MoneyProgress::moneyEarned = total;
        ContourPickerWidget::IsGoodResult = orderedContour;
        GameController::CurGemIndex = 0;
        GameController::GemIndexToCheck = 0;
        finalUI()->SetActive(true);
        harness->Step();
        ASSERT_NE(final(), nullptr);
        // Taken after this method's own load, so loadsBefore + 1 means exactly one further load,
        // caused by the test's actions.
        loadsBefore = loads;
    }

    // Searches from the root objects on each call, because a load replaces the screen and would
    // leave a kept pointer dangling. It also finds the group while it is inactive, which OpenFinal
    // needs. Returns null when either object is absent.
    engine::GameObject* finalUI() {
        for (engine::GameObject* root : E().GetRootObjects())
            if (root->name == "GameUI")
                if (engine::Transform* t = root->transform().Find("FinalUI")) return &t->gameObject();
        return nullptr;
    }
    FinalScreenController* final() { return finalUI() ? finalUI()->GetComponent<FinalScreenController>() : nullptr; }
    // Dereferences without a check, so it may be called only while a final screen with its claim
    // button exists.
    FakeRewardedButton& RewardButton() { return *final()->claimButton->GetComponent<FakeRewardedButton>(); }

    void PressContinue() { harness->Tap(kContinueAt + engine::Vector2{10, 10}); }
    void PressClaim() { harness->Tap(kClaimAt + engine::Vector2{10, 10}); }
    // The ad's answer, arriving during a frame as the ads code delivers it.
    void Reward(bool granted) {
        FakeRewardedButton* button = &RewardButton();
        // The callback runs later, inside Step, when the button may already be gone. The raw
        // pointer is used only after this reference confirms that the component still exists.
        engine::Ref<engine::Component> alive(button);
        E().Delay(0, [button, alive, granted] {
            if (alive) button->rewardReceived.Invoke(granted);
        });
        harness->Step();
    }

    // Returns the whole balance, not just this order's payment, so callers add whatever the player
    // had before.
    int Paid() { return UserData::Instance().GetMoney(); }

    int loadsBefore = 0;
};

// None stands for leaving by continue; the other two press claim and differ in the ad's answer.
enum class Ad { None, Rewarded, NotRewarded };

TEST_F(FinalScreenTest, TheSettledTotalIsShownAndPaidAndTheNextOrderLoads) {
    struct Case {
        const char* name;
        bool orderedContour;
        Ad ad;
        // Compared before either button is pressed, so it holds the total before tripling: "+47"
        // is shown even where 141 is paid.
        const char* shown;
        int paid;
        const char* text;
    };
    // The mismatch reduction is settled before the ad multiplies it: 47 becomes 38, and 3 * 38 =
    // 114. An ad closed early still ends the order, with the plain 38.
    const Case cases[] = {
        {"ordered contour", true, Ad::None, "+47", 47, "Amazing!"},
        {"ordered contour, rewarded ad", true, Ad::Rewarded, "+47", 141, "Amazing!"},
        {"another contour", false, Ad::None, "+38", 38, "Not quite"},
        {"another contour, rewarded ad", false, Ad::Rewarded, "+38", 114, "Not quite"},
        {"another contour, ad closed early", false, Ad::NotRewarded, "+38", 38, "Not quite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the store, the process state and the recorded reports
        // are reset for each; otherwise money and report counts would add up across cases.
        harness->NewInstall();
        harness->NewProcess();
        recorder->Clear();
        // A balance other than zero tells adding the payment from overwriting the balance: 5 + 47
        // must give 52.
        UserData::Instance().SetMoney(5);
        OpenFinal(47, c.orderedContour);
        EXPECT_EQ(final()->moneyValue->text, c.shown);
        EXPECT_EQ(final()->finalText->text, c.text);
        EXPECT_FALSE(MoneyProgress::Instance->gameObject().activeSelf());
        EXPECT_EQ(Paid(), 5) << "nothing is paid before the player goes on";

        if (c.ad == Ad::None) {
            PressContinue();
        } else {
            PressClaim();
            Reward(c.ad == Ad::Rewarded);
        }
        EXPECT_EQ(Paid(), 5 + c.paid);
        // The default of -1 makes a key that was never written fail the check instead of passing
        // for a balance.
        EXPECT_EQ(engine::Prefs().GetInt(UserData::Money, -1), 5 + c.paid);
        EXPECT_EQ(MoneyProgress::moneyEarned, 0);
        EXPECT_EQ(loads, loadsBefore + 1) << "the next order is loaded";
        EXPECT_FALSE(finalUI()->activeSelf()) << "the new screen starts with its final group hidden";
        EXPECT_EQ(ReportCount("{\"main\":{\"order_finish\":1}}"), 1) << Reports();
        EXPECT_EQ(UserData::Instance().UserWatchedRewardedAd(), c.ad == Ad::Rewarded);
    }
}

TEST_F(FinalScreenTest, OpeningAdvancesTheLevelAndTheStone) {
    // Set to a nonzero count so that the zero expected at the end shows a real reset by the
    // rewarded ad.
    UserData::Instance().SetOrdersWithoutRewarded(4);
    OpenFinal(20, true);
    // Everything up to the claim is checked before any button is pressed: opening the screen, not
    // paying, moves the level on and stores stone 1 after stone 0.
    EXPECT_EQ(UserData::Instance().GetLevel(), 2);
    EXPECT_EQ(engine::Prefs().GetInt(UserData::CurrentLevel, -1), 2);
    EXPECT_EQ(engine::Prefs().GetInt(UserData::GemIndex, -1), 1);
    EXPECT_EQ(GameController::CurGemIndex, -1);
    EXPECT_EQ(UserData::Instance().ProgressLevel(), 2);
    EXPECT_TRUE(final()->finalRingView->activeSelf());
    EXPECT_FALSE(final()->finalDecorationView->activeSelf());

    // "fs_level" goes to AppsFlyer only.
    EXPECT_EQ(ReportCount("fs_level", "AppsFlyer"), 1) << Reports();
    EXPECT_EQ(ReportCount("fs_level", "AppMetrica"), 0) << Reports();

    PressClaim();
    // The request is reported on the press, and the showing only once the ad has been answered as
    // rewarded.
    EXPECT_EQ(ReportCount("{\"rewarded\":{\"Ads_double_reward\":{\"ads_requested\":1}}}"), 1) << Reports();
    Reward(true);
    EXPECT_EQ(ReportCount("{\"rewarded\":{\"Ads_double_reward\":{\"ads_shown\":1}}}"), 1) << Reports();
    EXPECT_EQ(UserData::Instance().OrdersWithoutRewarded(), 0);
}

TEST_F(FinalScreenTest, TheOrderIsPaidOnce) {
    // Each play tries to settle the order twice, and the first settlement must win: 47 and not 47
    // + 141, 141 and not 282, 47 and not 94.
    enum class Play { ContinueWhileTheAdIsPending, RewardAnsweredTwice, ContinueTwice };
    const struct {
        const char* name;
        Play play;
        int paid;
    } cases[] = {
        {"continue while the rewarded ad is pending", Play::ContinueWhileTheAdIsPending, 47},
        {"a rewarded request answered twice", Play::RewardAnsweredTwice, 141},
        {"continue pressed twice in one frame", Play::ContinueTwice, 47},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness->NewInstall();
        harness->NewProcess();
        recorder->Clear();
        OpenFinal(47, true);
        // Both pointers are fetched before the frame runs and used only inside it, while the old
        // screen still exists.
        FinalScreenController* screen = final();
        FakeRewardedButton* button = &RewardButton();
        if (c.play != Play::ContinueTwice) PressClaim();
        // Everything falls in one frame, before the next order replaces the
        // screen, as ad answers and presses arrive on the main loop.
        const Play play = c.play;
        E().Delay(0, [screen, button, play] {
            switch (play) {
                case Play::ContinueWhileTheAdIsPending:
                    screen->NextRound();
                    button->rewardReceived.Invoke(true);
                    break;
                case Play::RewardAnsweredTwice:
                    button->rewardReceived.Invoke(true);
                    button->rewardReceived.Invoke(true);
                    break;
                case Play::ContinueTwice:
                    screen->NextRound();
                    screen->NextRound();
                    break;
            }
        });
        harness->Step();
        EXPECT_EQ(Paid(), c.paid);
        EXPECT_EQ(MoneyProgress::moneyEarned, 0);
        EXPECT_EQ(loads, loadsBefore + 1);
        // The text stops after the key, so an order_finish report with any value is counted and a
        // second one would show up as 2.
        EXPECT_EQ(ReportCount("{\"main\":{\"order_finish\""), 1) << Reports();
        // The next order is played out in full and pays its own total.
        OpenFinal(10, true);
        PressContinue();
        EXPECT_EQ(Paid(), c.paid + 10);
    }
}

TEST_F(FinalScreenTest, AfterPayingTheButtonsAreLockedAndAClaimReportsNothing) {
    OpenFinal(30, true);
    FinalScreenController* screen = final();
    // Each flag starts at the opposite of its expected value, so the test fails if the callback
    // never runs. They are filled in during the frame because the screen is replaced before Step
    // returns.
    bool finished = false, claimUsable = true, continueUsable = true, claimPressed = true;
    E().Delay(0, [&, screen] {
        screen->NextRound();
        finished = screen->roundFinished();
        claimUsable = screen->claimButton->interactable();
        continueUsable = screen->continueButton->interactable();
        claimPressed = screen->claimButton->Press();
    });
    harness->Step();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(claimUsable);
    EXPECT_FALSE(continueUsable);
    EXPECT_FALSE(claimPressed);
    EXPECT_EQ(ReportCount("ads_requested"), 0) << Reports();
}

// With a coin burst on the screen the order is paid at once, the coins fly
// to the counter, and only then does the next order load.
TEST_F(FinalScreenTest, WithACoinBurstTheNextOrderLoadsOnceTheCoinsLanded) {
    OpenFinal(30, true);
    engine::Transform& canvas = finalUI()->transform().parent()->gameObject().transform();
    engine::GameObject& counter = UI(E(), "Counter", canvas);
    engine::GameObject& coin = E().CreateTemplate("BurstCoin");
    coin.AddComponent<ui::RectTransform>();
    // Each coin's flight is a clip of 0.3 seconds that raises one event at its start and one at
    // its end, which is how a landing becomes known.
    auto fly = std::make_shared<engine::AnimationClip>();
    fly->name = "Fly";
    fly->length = 0.3f;
    fly->AddEvent(0, orders::CoinAnimationEvents::FlightStartEvent);
    fly->AddEvent(0.3f, orders::CoinAnimationEvents::FlightEndEvent);
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter(orders::CoinsSpawner::FlyTrigger, engine::AnimatorParameterType::Trigger);
    // Heap has no clip and so raises no flight events; those come once the trigger has moved the
    // coin to Fly.
    controller->AddState("Heap");
    controller->AddState("Fly", fly);
    controller->AddTriggerTransition(orders::CoinsSpawner::FlyTrigger, "Fly");
    coin.AddComponent<engine::Animator>().controller = controller;
    coin.AddComponent<orders::CoinAnimationEvents>();
    engine::GameObject& burst = UI(E(), "CoinBurst", canvas, false);
    auto& spawner = burst.AddComponent<orders::CoinsSpawner>();
    // Coins are created under the burst object itself, which lets the loop below count them as its
    // children.
    spawner.spawnObject = &burst.transform();
    spawner.coinPrefab = &coin;
    spawner.coinsCount = 5;
    spawner.flightTarget = &counter.transform();
    // Build leaves this unset, which is why the other tests see the next order load without
    // waiting for coins.
    final()->coinBurst = &spawner;

    PressContinue();
    EXPECT_EQ(Paid(), 30) << "the order is paid when the player goes on";
    EXPECT_FALSE(MoneyProgress::Instance->gameObject().activeSelf()) << "the reset bar stays hidden";
    EXPECT_EQ(loads, loadsBefore);
    int mostCoins = 0;
    const engine::Ref<engine::GameObject> burstAlive(&burst);  // gone with the old screen
    // Ends at the first load, or after 300 frames so that a burst that never finishes fails the
    // check below instead of hanging. The highest count is kept because the coins disappear with
    // the old screen.
    for (int frame = 0; frame < 300 && loads == loadsBefore; ++frame) {
        harness->Step();
        if (burstAlive) mostCoins = std::max(mostCoins, burstAlive->transform().childCount());
    }
    EXPECT_EQ(mostCoins, 5);
    EXPECT_EQ(loads, loadsBefore + 1) << "the next order loads after the burst";
    // Landing coins are display only: the 30 paid at the press must not be credited again.
    EXPECT_EQ(Paid(), 30);
}

// Build adds no GameController, so there is nothing to copy into the preview holders and no
// character to animate. The total is still settled: 12 coins with another contour show as "+10".
TEST_F(FinalScreenTest, WithoutAGameControllerTheScreenShowsNoCopies) {
    OpenFinal(12, false);
    EXPECT_EQ(final()->ringPreviewHolder->childCount(), 0);
    EXPECT_EQ(final()->characterWrap->childCount(), 0);
    EXPECT_EQ(final()->tableWrap->childCount(), 0);
    EXPECT_EQ(final()->characterAnimator(), nullptr);
    EXPECT_EQ(final()->moneyValue->text, "+10");
}

}  // namespace
}  // namespace flow_screens_test
