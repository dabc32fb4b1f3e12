/*
 * Closes an order in two phases. Start moves the saved progress on, dresses the screen with copies
 * of the game scene's objects and hands the settled total to PendingPayout; after that nothing is
 * paid until a button or the ad's answer reaches NextRound. NextRound credits the payout, then
 * control runs through callbacks: coin burst, order-completed popup, chest popup, rating popup,
 * screen load. Each stage that isn't due passes straight on to the next. Callbacks can outlive the
 * screen, so they hold a Ref to the controller and test it before use.
 */
#include "flow/final_screen_controller.h"

#include <string>

#include "analytics/statistic.h"
#include "analytics/statistic_jewelry.h"
#include "cutting/contour_picker_widget.h"
#include "cutting/stones_configs.h"
#include "flow/complex_order_link.h"
#include "flow/game_controller.h"
#include "flow/money_progress.h"
#include "flow/sound_effects.h"
#include "flow/user_money_controller.h"
#include "orders/complex_order_controller.h"
#include "orders/pending_payout.h"
#include "orders/popups_manager.h"
#include "orders/unlock_offer.h"
#include "platform/render_component.h"
#include "player/user_data.h"
#include "ui/localization_manager.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

float FinalRotationOf(int stoneId) {
    // Ids outside 0..GetLastId() get no rotation instead of reaching the config lookup.
    if (stoneId < 0 || stoneId > cutting::StonesConfigs::GetLastId()) return 0;
    return cutting::StonesConfigs::GetConfig(stoneId).finalRotation;
}

}  // namespace

// ---- lifecycle ----

void FinalScreenController::Awake() {
    if (!claimButton) {
        engine::LogWarning("FinalScreenController: no claim button on the screen");
    } else {
        engine::Ref<FinalScreenController> self(this);
        claimButton->onClick.Subscribe([self] {
            if (self) self->OnClaimClick();
        });
        // The reward source is looked up on the claim button's own object; without one, continue
        // is still wired below and can finish the order.
        if (auto* button = claimButton->GetComponent<AdsModule::RewardedVideoEvents>()) {
            _rewardedVideoButton = button;
            // The event interface is held as a raw pointer, which can't tell when its object is
            // gone. The same object seen as a Component can be held in a Ref, and OnDestroy tests
            // that Ref before it touches the pointer.
            _rewardedVideoOwner = dynamic_cast<engine::Component*>(button);
            _rewardSubscription = button->rewardReceived.Subscribe([self](bool rewarded) {
                if (self) self->OnRewardReceived(rewarded);
            });
        }
    }
    if (continueButton) {
        engine::Ref<FinalScreenController> self(this);
        continueButton->onClick.Subscribe([self] {
            if (self) self->OnContinueClick();
        });
    }
}

void FinalScreenController::OnDestroy() {
    if (_rewardedVideoButton && _rewardedVideoOwner) _rewardedVideoButton->rewardReceived.Unsubscribe(_rewardSubscription);
    _rewardedVideoButton = nullptr;
}

// ---- opening ----

void FinalScreenController::Start() {
    MoneyProgress::Hide();
    UserData& user = UserData::Instance();
    user.IncreaseProgressLevel();
    if (IsComplexOrder()) EndComplexOrder();
    else AdvanceSingleOrder();
    // Reported after the branch above, so a single order sends the level just reached, not the one
    // just played.
    ReportNewLevel();

    // Read once, so that the client's reaction, the total and the text all follow the same
    // verdict.
    const bool good = ContourPickerWidget::IsGoodResult;
    SoundEffects::Play(Sfx::Celebration);
    ShowClient(good);
    ShowTable();
    const int total = MoneyProgress::GetMoneyEarnedTotal(good);
    // Kept before any button can act, because NextRound pays what PendingPayout holds and not what
    // the label shows.
    PendingPayout::Keep(total);
    if (moneyValue) moneyValue->text = "+" + std::to_string(total);
    if (finalText) BaseModule::LocalizationManager::SetLocalizedText(finalText, good ? GoodTextKey : BadTextKey);
}

bool FinalScreenController::IsComplexOrder() const { return IComplexOrder::InComplexOrder(); }

void FinalScreenController::EndComplexOrder() {
    // The level number and the saved gem index stay: two ordinary orders
    // come next, with a new client for the next complex order.
    ComplexOrderController* complex = ComplexOrderController::Instance.get();
    if (!complex) return;
    complex->SetSingleOrdersCompleted(0);
    ComplexOrderController::SetOrderCharacterId(-1);
    // -1 makes GameController::GetStoneIndex read the saved index again.
    GameController::CurGemIndex = -1;
    SetActive(finalRingView, false);
    SetActive(finalDecorationView, true);
    if (decorationContainer && complex->decoration())
        engine().Instantiate(*complex->decoration(), decorationContainer.get()).SetActive(true);
}

void FinalScreenController::AdvanceSingleOrder() {
    UserData& user = UserData::Instance();
    user.IncreaseLevel();
    // Must come before the reset below, which would otherwise make this save 0. With CurGemIndex
    // 4, 5 is saved and the next order reads it back; an index above GetLastId() - 1 is turned
    // into 0 by GetStoneIndex, so no wrap is needed here.
    user.SetGemIndex(GameController::CurGemIndex + 1);
    GameController::CurGemIndex = -1;
    ComplexOrderController::CountSingleOrder();
    SetActive(finalRingView, true);
    SetActive(finalDecorationView, false);
    ShowRing();
}

void FinalScreenController::ShowRing() {
    GameController* game = GameController::Instance.get();
    if (!game) return;
    if (ringPreviewHolder)
        if (engine::Renderer* ring = game->GetRingRenderer())
            engine().Instantiate(ring->gameObject(), ringPreviewHolder.get());
    engine::GameObject* clean = game->GetStoneReferenceClean();
    if (stonePreviewHolder && clean) {
        engine::Transform& stone = engine().Instantiate(*clean, stonePreviewHolder.get()).transform();
        // CurGemIndex is already -1 by now, so the finished stone's id comes from GemIndexToCheck.
        // The angle goes to x and y, while z stays as the copy has it.
        const float r = FinalRotationOf(GameController::GemIndexToCheck);
        stone.SetLocalEulerAngles({r, r, stone.localEulerAngles().z});
    }
}

void FinalScreenController::ReportNewLevel() {
    const int level = UserData::Instance().GetLevel();
    Statistics::Statistic::NewLevelEvent(level);
    Statistics::Statistic::SendEvent(NewLevelEvent, engine::AnalyticsParams{{NewLevelEvent, level}},
                                     {Statistics::Statistic::Type::AppsFlyer});
}

void FinalScreenController::ShowClient(bool good) {
    GameController* game = GameController::Instance.get();
    engine::GameObject* character = game ? game->GetCharacter() : nullptr;
    if (!character || !characterWrap) return;
    engine::GameObject& copy = engine().Instantiate(*character, characterWrap.get());
    // The copy stands still facing the player; only the client's own
    // animator plays its reaction.
    _characterContAC = copy.GetComponent<engine::Animator>();
    if (_characterContAC) _characterContAC->SetEnabled(false);
    engine::Transform& t = copy.transform();
    t.localPosition.x = 0;
    t.SetLocalEulerAngles({0, 180, 0});
    // The reaction is triggered on the first child's animator, which the disabled root animator
    // doesn't affect; a copy without children shows no reaction.
    if (t.childCount() > 0) _characterAC = t.GetChild(0).gameObject().GetComponent<engine::Animator>();
    if (_characterAC) _characterAC->SetTrigger(good ? GoodTrigger : BadTrigger);
}

void FinalScreenController::ShowTable() {
    GameController* game = GameController::Instance.get();
    engine::GameObject* table = game ? game->GetTable() : nullptr;
    if (table && tableWrap) engine().Instantiate(*table, tableWrap.get());
}

// ---- buttons and the reward ----

void FinalScreenController::OnClaimClick() {
    if (_roundFinished) return;
    // The click pays nothing and leaves the round open; OnRewardReceived does the rest. After a
    // single order the saved level is already one ahead: finishing level 7 leaves 8, and 7 is
    // reported.
    StatisticJewelry::AdRequestedRewarded(RewardStatName, UserData::Instance().GetLevel() - 1);
}

void FinalScreenController::OnContinueClick() { NextRound(); }

void FinalScreenController::OnRewardReceived(bool rewarded) {
    if (_roundFinished) {
        // The order is paid already; a late or repeated answer changes nothing.
        engine::LogWarning("FinalScreenController: reward answer after the order was paid is ignored");
        return;
    }
    if (rewarded) {
        StatisticJewelry::AdShownRewarded(RewardStatName, UserData::Instance().GetLevel() - 1);
        UserData::Instance().OnRewardedVideoWatched();
        MoneyProgress::MultiplyTotalMoney(RewardMultiplier);
        // The payout kept in Start is the plain total, so the multiplied one has to be kept before
        // NextRound credits it: 120 becomes 360.
        PendingPayout::Keep(MoneyProgress::moneyEarned);
    }
    // A refused or failed reward also ends the round, with the plain total.
    NextRound();
}

void FinalScreenController::NextRound() {
    if (_roundFinished) return;
    // Set before any other work, so a second call from the other button or the ad stops at the
    // check above.
    _roundFinished = true;
    LockButtons();
    const int level = UserData::Instance().GetLevel();
    StatisticJewelry::ProgressFinishLevel();
    StatisticJewelry::MainEvent(StatisticJewelry::MainOrderFinish, 1);
    StatisticJewelry::IncreaseNewProgressStat(StatisticJewelry::NewProgressOrderFinish, level);
    // Read before Credit changes the balance, as the counter starts from this value.
    const int before = UserData::Instance().GetMoney();
    const int paid = PendingPayout::Credit();
    MoneyProgress::ResetBar();
    // The order-completed popup leads on to the next order itself when there
    // is something left to unlock; otherwise the next order loads. Either
    // comes once the paid coins have flown to the counter.
    const bool popups = UnlockOffer::AnythingToUnlock(polishMachineLogic.get()) &&
                        PopupsManager::Has(PopupsManager::PopupType::OrderCompleted);
    if (coinBurst) {
        MoneyProgress::Hide();  // the reset bar stays out of the burst's way
        // Subscribes to the landings before Play starts the burst.
        CountPaidCoins(before, paid);
        // The engine is captured separately so that the game screen still loads if this controller
        // is gone when the burst ends.
        coinBurst->Play([self = engine::Ref<FinalScreenController>(this), popups, &e = engine()] {
            if (self) self->StopCountingCoins();
            if (!self) {
                e.LoadScreen(GameScreen);
                return;
            }
            // If the popup can't be opened, the next order loads directly.
            if (popups && self->ShowOrderCompletedPopup()) return;
            self->LoadNextOrder();
        });
        return;
    }
    if (popups && ShowOrderCompletedPopup()) return;
    LoadNextOrder();
}

// The counter the coins fly to counts the payout up as they land, instead
// of showing the new balance before the first coin has taken off.
void FinalScreenController::CountPaidCoins(int before, int paid) {
    engine::Transform* target = coinBurst ? coinBurst->flightTarget.get() : nullptr;
    _counter = target ? target->gameObject().GetComponentInParent<UserMoneyController>() : nullptr;
    if (!_counter || paid <= 0) return;
    // The balance already includes the payout, so the counter is held at the old amount until
    // coins land.
    _counter->ShowCounting(before);
    _landingSubscription = coinBurst->onCoinLanded.Subscribe(
        [counter = _counter, before, paid](int landed, int coins) {
            if (coins > 0) SoundEffects::Play(Sfx::Coin);
            // Multiplying before dividing keeps the fraction, and long long keeps the product from
            // overflowing. With before 100, paid 50 and 3 of 8 coins landed, it shows 100 + 150 /
            // 8 = 118; the eighth coin gives exactly 150.
            if (counter && coins > 0) counter->ShowCounting(before + static_cast<int>(static_cast<long long>(paid) * landed / coins));
        });
}

void FinalScreenController::StopCountingCoins() {
    // An id of 0 means nothing was subscribed, so this can be called even when CountPaidCoins
    // returned early.
    if (coinBurst && _landingSubscription != 0) coinBurst->onCoinLanded.Unsubscribe(_landingSubscription);
    _landingSubscription = 0;
    if (_counter) _counter->FollowBalance();
    _counter = nullptr;
}

void FinalScreenController::LoadNextOrder() {
    // Three keys held: the chest popup first; its closing comes back here.
    if (PopupsManager::OpenChestsIfDue([self = engine::Ref<FinalScreenController>(this), &e = engine()] {
            // Runs the whole check again, so the rating popup still gets its turn after the
            // chests.
            if (self) self->LoadNextOrder();
            else e.LoadScreen(GameScreen);
        }))
        return;
    if (ratingPopup && ratingPopup->ShowIfDue(UserData::Instance().GetLevel() - 1)) return;
    engine().LoadScreen(GameScreen);
}

bool FinalScreenController::ShowOrderCompletedPopup() {
    // The chain's end comes back here for the rating popup and the reload.
    return PopupsManager::Open(PopupsManager::PopupType::OrderCompleted,
                               [self = engine::Ref<FinalScreenController>(this), &e = engine()] {
                                   if (self) self->LoadNextOrder();
                                   else e.LoadScreen(GameScreen);
                               });
}

// Locking covers presses only; an ad answer doesn't pass through the buttons and is stopped by
// _roundFinished.
void FinalScreenController::LockButtons() {
    if (claimButton) claimButton->SetInteractable(false);
    if (continueButton) continueButton->SetInteractable(false);
}
