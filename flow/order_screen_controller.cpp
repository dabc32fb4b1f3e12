/*
 * Runs the order step from its set-up to the press that ends it. Init hands the table and the
 * client container to the GameController, deals with the ad, creates the client, starts its walk
 * and fills the preview and the table; OnWalkFinished later makes the preview visible. Update
 * waits for one accepted press, after which TakeOrder cancels the ad, reports the start and moves
 * the game on. The scene references and the shared Instance and characterAC may be empty, so they
 * are tested before use.
 */
#include "flow/order_screen_controller.h"

#include <string>

#include "analytics/statistic_jewelry.h"
#include "cutting/stones_configs.h"
#include "flow/game_controller.h"
#include "flow/game_utils.h"
#include "orders/decors_configs.h"
#include "orders/user_decors.h"
#include "player/user_data.h"
#include "shops/shop_tabs_controller.h"
#include "ui/localization_manager.h"

namespace {

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// The catalogue's finishing rotation of a stone, 0 for an id it does not have.
float FinalRotationOf(int stoneId) {
    if (stoneId < 0 || stoneId > cutting::StonesConfigs::GetLastId()) return 0;
    return cutting::StonesConfigs::GetConfig(stoneId).finalRotation;
}

// Turns `object` to (r, r, its current z).
void TurnToFinalRotation(engine::Transform& object, float r) {
    // With r = 30 and a current z of 90 the angles become (30, 30, 90).
    object.SetLocalEulerAngles({r, r, object.localEulerAngles().z});
}

}  // namespace

// ---- lifecycle ----

void OrderScreenController::Awake() {
    if (!Instance) Instance = this;
    _shopClosedSubscription = ShopTabsController::OnShopClosed->Subscribe([this] { OnShopClosed(); });
}

void OrderScreenController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    // Needed even for a controller that never became Instance: Awake subscribes it regardless, and
    // the handler captures a bare this.
    ShopTabsController::OnShopClosed->Unsubscribe(_shopClosedSubscription);
}

// ---- set-up ----

void OrderScreenController::Init() {
    if (GameController* game = GameController::Instance.get()) {
        game->SetTable(table.get());
        game->SetCharacter(characterContainer ? &characterContainer->gameObject() : nullptr);
    }
    SetActive(vipIcon.get(), IsComplexOrder());
    CheckInterstitial();
    // Must run before StartWalk, which sends the walk trigger to the animator stored here in
    // characterAC.
    CreateClient();
    StartWalk();
    ShowOrderPreview();
    PlaceTableDecorations();
}

void OrderScreenController::CheckInterstitial() {
    // The first order after the application starts never gets one.
    if (!_canShowInterstitial) {
        _canShowInterstitial = true;
        return;
    }
    UserData& user = UserData::Instance();
    // The build's interstitial policy (test group "Test_rough"): a rewarded
    // ad does not spare the next interstitial, and the threshold is the
    // counter itself, so the check passes at every order.
    user.SetUserWatchedRewardedAd(false);
    user.IncreaseOrdersWithoutRewarded();
    user.SetOrdersWithoutRewarded(0);

    AdsModule::IAdsManager* ads = AdsModule::AdsManagerLink::Instance();
    if (!ads) {
        // Nothing can be requested, so no request is reported either.
        engine::LogError(AdsModule::NoAdsManagerMessage);
        return;
    }
    // Reported before the call, so the request is counted ahead of the shown event even if the
    // manager answers at once.
    StatisticJewelry::AdRequestedInterstitital();
    // The game goes on under the ad; the answer only reports it. It may come
    // after this screen is gone, so it captures nothing of it.
    ads->ShowInterstitial(placementHolder ? placementHolder->placementName : std::string(),
                          [](AdsModule::AdStatus status) {
                              if (status == AdsModule::AdStatus::Ok) StatisticJewelry::AdShownInterstitital();
                          });
}

void OrderScreenController::CreateClient() {
    // The early returns in this method leave characterAC and the container's animator object
    // untouched. Init still goes on, so the preview and the decorations are set up without a new
    // client.
    if (chars.empty() || !characterContainer) {
        engine::LogError("OrderScreenController: no client templates or no client container on the screen");
        return;
    }
    // A single order draws its client afresh every time.
    const int index = engine::Random::Shared().Range(0, static_cast<int>(chars.size()));
    engine::GameObject* prefab = chars[static_cast<std::size_t>(index)].get();
    if (!prefab) {
        engine::LogError("OrderScreenController: client template " + std::to_string(index) + " is missing");
        return;
    }
    engine::GameObject& client = engine().Instantiate(*prefab, characterContainer.get());
    engine::Animator* animator = client.GetComponent<engine::Animator>();
    // The client's own animator wins and a child's is the fallback. With neither, characterAC
    // becomes empty and the later triggers are skipped.
    if (!animator) animator = client.GetComponentInChildren<engine::Animator>(true);
    characterAC = animator;
    // Stays off until the delayed call in StartWalk switches it on and triggers its walk, 0.1 s
    // after the client's own trigger.
    if (characterContainerAC) characterContainerAC->gameObject().SetActive(false);
}

void OrderScreenController::StartWalk() {
    if (characterAC) characterAC->SetTrigger(WalkTrigger);
    Invoke([this] {
        // Tested when the delay is over, not when the walk starts, because the reference may have
        // become empty in between.
        if (!characterContainerAC) return;
        characterContainerAC->gameObject().SetActive(true);
        characterContainerAC->SetTrigger(WalkTrigger);
    }, ContainerWalkDelay);
}

void OrderScreenController::OnWalkFinished() {
    if (characterAC) characterAC->SetTrigger(IdleTrigger);
    SetActive(IsComplexOrder() ? ComplexOrderPreview.get() : ClientOrderPreview.get(), true);
}

void OrderScreenController::OnShopClosed() {
    if (!characterAC) return;
    characterAC->SetTrigger(IdleTrigger);
    characterAC->transform().localPosition.x = ShopClosedClientX;
}

void OrderScreenController::ShowOrderPreview() {
    UserData& user = UserData::Instance();
    if (orderNumber) {
        BaseModule::LocalizationManager::SetLocalizedText(orderNumber, OrderKey);
        // Appends to the text the localization call has just left, so the two steps cannot be
        // swapped; at level 7 the label ends in " 7".
        orderNumber->text += " " + std::to_string(user.GetLevel());
    }
    const int gem = user.GetGemIndex();
    // Valid ids run from 0 to GetLastId inclusive: with a last id of 11, 11 passes and 12 stops
    // here. The order number is already set by then, but neither ring nor stone is created.
    if (gem < 0 || gem > cutting::StonesConfigs::GetLastId()) {
        engine::LogError("OrderScreenController: the catalogue has no stone " + std::to_string(gem));
        return;
    }
    const float r = FinalRotationOf(gem);
    if (RingPreviewHolder)
        if (auto ring = cutting::StonesConfigs::GetConfig(gem).ringPrefab) engine().Instantiate(*ring, RingPreviewHolder.get());
    GameController* game = GameController::Instance.get();
    engine::GameObject* clean = game ? game->GetStoneReferenceClean() : nullptr;
    if (StonePreviewHolder && clean) {
        engine::GameObject& stone = engine().Instantiate(*clean, StonePreviewHolder.get());
        TurnToFinalRotation(stone.transform(), r);
    }
}

std::vector<OrderScreenController::TableDecoration> OrderScreenController::UnlockedTableDecorations() {
    std::vector<TableDecoration> placed;
    for (int id : UserDecors::Instance().GetUnlockedDecors())
        placed.push_back({DecorsConfigs::GetPositionOnTable(id), DecorsConfigs::GetSprite(id)});
    return placed;
}

void OrderScreenController::PlaceTableDecorations() {
    if (!table || !decorPrefab) return;
    for (const TableDecoration& decoration : UnlockedTableDecorations()) {
        engine::GameObject& copy = engine().Instantiate(*decorPrefab, &table->transform());
        copy.transform().localPosition = decoration.position;
        // A template without a sprite renderer still gives a placed copy; only the picture is left
        // out.
        if (auto* sprite = copy.GetComponent<engine::SpriteRenderer>()) sprite->sprite = decoration.sprite;
    }
}

// ---- leaving the order screen ----

void OrderScreenController::Update() {
    if (_orderTaken || !engine().input().GetMouseButtonDown(0)) return;
    GameController* game = GameController::Instance.get();
    // The cut step hides this screen; should the screen still be shown,
    // only the order step listens.
    if (game && game->currentStep() != GameController::Steps::CharacterOrder) return;
    // A press turned away here leaves _orderTaken false, so the next press is tested afresh.
    if (GameUtils::IgnoreWorldInteractions(engine())) return;
    TakeOrder();
}

void OrderScreenController::TakeOrder() {
    // Set before any other call, so nothing triggered below can take the order twice. This class
    // does not set it back, so one controller takes at most one order.
    _orderTaken = true;
    CancelInterstitial();
    StatisticJewelry::MainEvent(StatisticJewelry::MainLevelStart, 0);
    StatisticJewelry::IncreaseNewProgressStat(StatisticJewelry::NewProgressLevelStart, UserData::Instance().GetLevel());
    // Comes last, so the ad is cancelled and both statistics are reported before the cutting step
    // is set up.
    if (GameController* game = GameController::Instance.get()) game->InitSharpStep();
}

void OrderScreenController::CancelInterstitial() {
    AdsModule::IAdsManager* ads = AdsModule::AdsManagerLink::Instance();
    if (!ads) {
        engine::LogError(AdsModule::NoAdsManagerMessage);
        return;
    }
    // Names the placement the same way as the request does. The cancel is sent whether or not a
    // request was made, so also for the first order after the application starts.
    ads->CancelInterstitial(placementHolder ? placementHolder->placementName : std::string());
}
