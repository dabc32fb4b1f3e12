// FinalScreenController: the final screen of an order. When it starts it
// advances the level and the stone index, shows the client (happy or not),
// the table and the finished ring, settles the order total and shows it; the
// claim button (a rewarded-video button) may triple the total, and going on
// pays it, clears it and loads the next order once the coin burst (when
// the screen has one) has carried the coins to the counter.
//
// The order is paid once: the settled total is kept as the pending payout
// (orders/pending_payout.h) as soon as the screen opens, since the level and
// the stone have moved on by then; the first NextRound (continue pressed, or
// the rewarded ad answered) credits it and moves on, and any later one does
// nothing, so a continue pressed while the ad is pending, or an ad that
// answers twice, neither pays again nor multiplies a total that is already
// paid. Leaving the screen any other way (restart, the process ending)
// leaves the payout to the next level start.
//
// A complex order keeps the level and the gem index, shows the finished
// decoration instead of the ring and starts the count of ordinary orders
// again; without a complex-order controller every order is single. With something left to
// unlock the popups manager's order-completed popup opens after the coin
// burst and leads on; when its chain ends (or without a popups manager, or
// with nothing left) the next order loads: after the rating popup, when that
// is due (it loads the screen as it hides).
//
// Lifetimes: screen, and saved through PendingPayout (the order total it
// settles is MoneyProgress's).
#pragma once

#include "ads/ads_manager_link.h"
#include "orders/coins_spawner.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "polishing/polish_machine_logic.h"
#include "player/rating_popup_controller.h"

class UserMoneyController;

class FinalScreenController : public engine::ComponentOf<FinalScreenController> {
public:
    static constexpr int RewardMultiplier = 3;
    static constexpr const char* RewardStatName = "Ads_double_reward";
    static constexpr const char* GoodTrigger = "Good";
    static constexpr const char* BadTrigger = "Bad";
    static constexpr const char* GoodTextKey = "amazing";
    static constexpr const char* BadTextKey = "no_good";
    static constexpr const char* NewLevelEvent = "fs_level";  // also its parameter
    static constexpr const char* GameScreen = "Release_Game";

    // ---- scene references ----
    engine::Ref<engine::Transform> tableWrap, characterWrap;  // parents of the copies
    engine::Ref<ui::Button> claimButton;     // carries the rewarded-video button
    engine::Ref<ui::Button> continueButton;
    engine::Ref<ui::Text> moneyValue, finalText;
    engine::Ref<engine::GameObject> finalRingView;
    engine::Ref<engine::Transform> ringPreviewHolder, stonePreviewHolder;
    engine::Ref<engine::GameObject> finalDecorationView;
    engine::Ref<engine::Transform> decorationContainer;
    engine::Ref<PolishMachineLogic> polishMachineLogic;  // the tools catalogue, for the unlock progress
    engine::Ref<orders::CoinsSpawner> coinBurst;  // plays when the order is paid; may be absent
    engine::Ref<RatingPopupController> ratingPopup;  // may come up before the next order; may be absent

    template <class V>
    void Fields(V& v) {
        v("tableWrap", tableWrap);
        v("characterWrap", characterWrap);
        v("claimButton", claimButton);
        v("continueButton", continueButton);
        v("moneyValue", moneyValue);
        v("finalText", finalText);
        v("finalRingView", finalRingView);
        v("ringPreviewHolder", ringPreviewHolder);
        v("stonePreviewHolder", stonePreviewHolder);
        v("finalDecorationView", finalDecorationView);
        v("decorationContainer", decorationContainer);
        v("polishMachineLogic", polishMachineLogic);
        v("coinBurst", coinBurst);
        v("ratingPopup", ratingPopup);
    }

    // Pays the order and goes on to the next one; only the first call acts.
    void NextRound();

    // ---- state read by tests ----
    bool roundFinished() const { return _roundFinished; }
    engine::Animator* characterAnimator() const { return _characterAC.get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void AdvanceSingleOrder();
    void ShowRing();
    void ReportNewLevel();
    void ShowClient(bool good);
    void ShowTable();
    void OnClaimClick();
    void OnContinueClick();
    void OnRewardReceived(bool rewarded);
    void LockButtons();
    void LoadNextOrder();  // or the rating popup first, which loads it when it hides

    bool IsComplexOrder() const;
    // The last slot is filled: the decoration is shown and the cadence
    // starts again with two ordinary orders.
    void EndComplexOrder();
    // Opens the chain of popups after an order; false when the screen has none.
    bool ShowOrderCompletedPopup();
    // The money counter counts `paid` up from `before` as the burst's coins land.
    void CountPaidCoins(int before, int paid);
    void StopCountingCoins();

    engine::Ref<engine::Animator> _characterContAC;  // the client copy's root animator
    engine::Ref<engine::Animator> _characterAC;      // the animator of its first child
    AdsModule::RewardedVideoEvents* _rewardedVideoButton = nullptr;  // on claimButton's object
    engine::Ref<engine::Component> _rewardedVideoOwner;  // that button as a component, to see it die
    int _rewardSubscription = 0;
    bool _roundFinished = false;  // the order was paid
    engine::Ref<UserMoneyController> _counter;  // the counter counting the payout up, while it does
    int _landingSubscription = 0;               // id in coinBurst->onCoinLanded while counting
};
