// GameController: creation, level start, step transitions and the entries of
// the order, polish, melting and final steps, group switching, the buttons
// that belong to no single step, restart, the idle hint, vibration and sparks,
// per-frame work and pause reporting. The cut step lives in
// game_controller_cut.cpp, insert and sell in game_controller_insert.cpp,
// analytics in game_controller_stats.cpp.
#include "flow/game_controller.h"

#include <string>

#include "cutting/mesh_cut.h"
#include "cutting/screen_line_renderer.h"
#include "cutting/sharp_collisions.h"
#include "cutting/stones_configs.h"
#include "flow/game_controller_scene.h"
#include "flow/game_utils.h"
#include "flow/money_progress.h"
#include "flow/order_screen_controller.h"
#include "flow/progressbar_controller.h"
#include "orders/pending_payout.h"
#include "platform/physics.h"
#include "player/user_data.h"
#include "polishing/polish_machine_logic.h"
#include "shops/shop_tabs_controller.h"
#include "ui/localization_manager.h"

using engine::GameObject;
using engine::Vector3;
using flow_scene::SetActive;

namespace {

constexpr const char* kGameScreen = "Release_Game";
constexpr float kInsertDelay = 1.5f;    // seconds from the end of polishing or melting to the insert step
constexpr float kMeltingDelay = 1.5f;   // seconds before the melting step
constexpr float kSellDelay = 1.75f;     // seconds before the sell step
constexpr float kPolishDelay = 0.5f;    // seconds from the polish button to the polish step
constexpr float kShopCharacterX = -0.14f;  // local x of the client while the shop covers the order
constexpr float kPolishStoneScale = 1.5f;

}  // namespace

// ---- lifecycle ----

void GameController::Awake() {
    if (!Instance) Instance = this;
    cutting::ICutReceiver::Register(*this, *this);
    IGameScreen::Register(*this, *this);
    // The slicer hands its falling pieces to this controller and clears the
    // cut-line flag when a cap could not be closed.
    cutting::MeshCut::hooks().createStoneCutPart = &GameController::CreateStoneCutPart;
    cutting::MeshCut::hooks().capFailed = [] { cutting::ScreenLineRenderer::Cutting = false; };
}

void GameController::Start() {
    PolishMachineLogic::ActiveToolId = -1;
    StartLevel();
}

void GameController::OnEnable() {
    _shopClosedSubscription = ShopTabsController::OnShopClosed->Subscribe([this] { OnShopClosed(); });
}

void GameController::OnDisable() {
    ShopTabsController::OnShopClosed->Unsubscribe(_shopClosedSubscription);
    _shopClosedSubscription = 0;
}

void GameController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    cutting::ICutReceiver::Unregister(*this);
    IGameScreen::Unregister(*this);
}

// ---- level start ----

void GameController::StartLevel() {
    UserData::IncreaseLevelsCompletedAtSession();
    CreditPendingPayout();

    _startTime = engine().time();
    if (stoneRotation) stoneRotation->localRotation = engine::Quaternion::identity();
    _cam = engine::Camera::main(engine());
    _vibroEnabled = UserData::Instance().IsVibrationEnabled();
    ShowVibroSprite();
    SetActive(GlowPS, false);
    SetActive(ConfettiPS, false);

    CreateStone();
    InitCharacterOrderStep();
    BindButtons();
    ReportLevelStart();
}

void GameController::CreditPendingPayout() {
    // The last order's final screen was left without continue (the restart
    // button, or the process ended there): its settled total is paid now and
    // must not be counted into this order's total as well.
    if (!PendingPayout::IsPending()) return;
    PendingPayout::Credit();
    MoneyProgress::moneyEarned = 0;
}

void GameController::BindButtons() {
    auto bind = [](const engine::Ref<ui::Button>& button, auto handler) {
        if (button) button->onClick.Subscribe(handler);
    };
    bind(PolishShopBtn, [this] { OnShopButtonClick(); });
    bind(polishButton, [this] { OnPolishButtonClick(); });
    bind(restartButton, [this] { Restart(); });
    bind(FailReplayButton, [this] { OnFailReplayButtonClick(); });
    bind(takeCashButton, [this] { OnTakeCashButtonClick(); });
    bind(vibroButton, [this] { OnVibroButtonClick(); });
    bind(resetButton, [] { ResetGameProgress(); });
    if (doneButton) {
        doneButton->gameObject().SetActive(false);  // the insert step shows it
        bind(doneButton, [this] { OnDoneButtonClick(); });
    }
}

// ---- level number and stone choice ----

int GameController::GetCurrentLevel() {
    UserData& user = UserData::Instance();
    int level = user.GetLevel();
    if (level <= 0) {
        level = 1;
        user.SetLevel(level);
    }
    return level;
}

int GameController::GetStoneIndex() {
    int index = CurGemIndex == -1 ? UserData::Instance().GetGemIndex() : CurGemIndex;
    // The last catalogue entry (the elite contour) is never the order's own
    // stone; a negative index cannot name a stone either.
    if (index > cutting::StonesConfigs::GetLastId() - 1 || index < 0) index = 0;
    return index;
}

void GameController::ResetGameProgress() {
    UserData& user = UserData::Instance();
    user.SetLevel(1);
    user.SetGemIndex(0);
}

// ---- transitions ----

void GameController::ScheduleEntry(float seconds, void (GameController::*entry)()) {
    Invoke([this, entry] { (this->*entry)(); }, seconds);
}

void GameController::RemoveReferenceRenderer() {
    if (!stoneReference) return;
    if (auto* renderer = stoneReference->GetComponent<engine::MeshRenderer>()) engine().Destroy(*renderer);
    if (auto* filter = stoneReference->GetComponent<engine::MeshFilter>()) engine().Destroy(*filter);
}

void GameController::InvokeInsertStep() {
    RemoveReferenceRenderer();
    MoneyProgress::UpdateTotalMoney();
    ScheduleEntry(kInsertDelay, &GameController::InitInsertStep);
}

void GameController::InvokeMeltingStep() {
    RemoveReferenceRenderer();
    MoneyProgress::UpdateTotalMoney();
    ScheduleEntry(kMeltingDelay, &GameController::InitMeltingStep);
}

void GameController::InvokeSellStep() { ScheduleEntry(kSellDelay, &GameController::InitSellStep); }

// ---- entries ----

void GameController::SetLights(bool forCharacter) {
    SetActive(directionalLightForCharacter, forCharacter);
    SetActive(directionalLightForOthers, !forCharacter);
}

void GameController::SetHeader(const std::string& key) {
    BaseModule::LocalizationManager::SetLocalizedText(headerText, key);
}

void GameController::SetOrderHeader(bool withSpace) {
    if (!headerText) return;
    BaseModule::LocalizationManager::SetLocalizedText(headerText, "order");
    headerText->text += (withSpace ? " " : "#") + std::to_string(GetCurrentLevel());
}

void GameController::InitCharacterOrderStep() {
    _currentStep = Steps::CharacterOrder;
    SetLights(true);
    MoneyProgress::Hide();
    ShowAndHideObjects(orderObjects);
    SetOrderHeader(true);
    if (headerText) headerText->gameObject().SetActive(!IsMainPrizeAvailable());
    ProgressbarController::UpdateProgress();
}

void GameController::InitPolishStep() {
    _currentStep = Steps::Polish;
    MoneyProgress::InitBar();
    SetHeader("polish");
    HoldCamera();
    ReportPolishStart();

    // The cut shell goes; the ordered shape under it is polished.
    if (stone) {
        if (auto* collider = stone->GetComponent<engine::MeshCollider>()) engine().Destroy(*collider);
        if (auto* filter = stone->GetComponent<engine::MeshFilter>()) engine().Destroy(*filter);
        if (auto* renderer = stone->GetComponent<engine::MeshRenderer>()) engine().Destroy(*renderer);
    }
    SetActive(stoneReference, true);
    // The target shape's cut collider sits where the shape is; left on, the
    // polishing rays could hit it instead of the stone being polished.
    if (_cutCollider) _cutCollider->SetEnabled(false);

    if (_cam) {
        _cam->transform().SetLocalEulerAngles(_cameraPolishRotation);
        _cam->transform().localPosition = _cameraPolishPosition;
    }
    if (background) background->sprite = backgroundSecondSprite;
    ShowAndHideObjects(polishObjects);
    _rotatePolish = true;
    if (_stoneTransform) {
        const Vector3 euler = _stoneTransform->localEulerAngles();
        _stoneTransform->SetLocalEulerAngles({0, euler.y, 0});
        _stoneTransform->localScale = {kPolishStoneScale, kPolishStoneScale, kPolishStoneScale};
    }
    // The polishing machine ray-casts the shape for texture coordinates, so
    // it needs a triangle collider of the shape as it is now.
    if (stoneReference) {
        for (auto* collider : stoneReference->GetComponents<engine::MeshCollider>()) engine().DestroyImmediate(*collider);
        auto* filter = stoneReference->GetComponent<engine::MeshFilter>();
        stoneReference->AddComponent<engine::MeshCollider>(filter ? filter->mesh : nullptr, false);
    }
    ProgressbarController::UpdateProgress();
}

void GameController::InitMeltingStep() {
    _currentStep = Steps::Melting;
    MoneyProgress::InitBar();
    SetHeader("melt");
    if (background) background->gameObject().SetActive(false);
    ShowAndHideObjects(meltingObjects);
    if (stoneSpawn) stoneSpawn->gameObject().SetActive(false);
    ProgressbarController::UpdateProgress();
}

void GameController::InitFinalStep() {
    _currentStep = Steps::Final;
    SetLights(true);
    if (stoneRotation) stoneRotation->gameObject().SetActive(false);
    ShowAndHideObjects(finalObjects);
    SetOrderHeader(false);
    ProgressbarController::UpdateProgress();
}

// ---- group switching ----

void GameController::ShowAndHideObjects(const ObjectList& group) {
    // The sell group is not in this list: once shown it stays until the reload.
    for (const ObjectList* list : {&decorationStepObjects, &orderObjects, &sharpObjects, &polishObjects,
                                   &meltingObjects, &insertStepObjects, &finalObjects})
        for (const auto& object : *list) SetActive(object, false);
    for (const auto& object : group) SetActive(object, true);
}

// ---- shop ----

void GameController::OnShopButtonClick() {
    SetActive(GameUI, false);
    SetActive(GameCommonObjects, false);
    SetActive(GameScreens, false);
    SetActive(PolishShopScreen, true);
    shopOpened = true;
    if (_currentStep == Steps::CharacterOrder) {
        if (auto& client = OrderScreenController::characterAC) {
            client->ResetTrigger("Walk");
            client->SetTrigger("Idle");
        }
        if (characterContainer) characterContainer->localPosition.x = kShopCharacterX;
    }
}

void GameController::OnShopClosed() {
    SetActive(GameUI, true);
    SetActive(GameCommonObjects, true);
    SetActive(GameScreens, true);
    SetActive(PolishShopScreen, false);
    shopOpened = false;
}

// ---- buttons ----

void GameController::OnPolishButtonClick() {
    polishButton->SetInteractable(false);
    ReportCuttingFinished(UserData::Instance().GetLevel());
    if (bigRocksExplosion) {
        bigRocksExplosion->gameObject().SetActive(true);
        bigRocksExplosion->Play();
    }
    if (stoneContour) stoneContour->gameObject().SetActive(false);
    // The burst sits under the stone, so the stone stays active and loses
    // only what makes it visible and solid.
    if (stone) {
        if (auto* collider = stone->GetComponent<engine::MeshCollider>()) engine().Destroy(*collider);
        if (auto* filter = stone->GetComponent<engine::MeshFilter>()) engine().Destroy(*filter);
        if (auto* renderer = stone->GetComponent<engine::MeshRenderer>()) engine().Destroy(*renderer);
    }
    MoneyProgress::UpdateTotalMoney();
    ScheduleEntry(kPolishDelay, &GameController::InitPolishStep);
}

void GameController::OnFailReplayButtonClick() {
    ReportFailReplay();
    ReloadGame();
}

void GameController::OnDoneButtonClick() {
    doneButton->SetInteractable(false);
    ReportInsertDone(UserData::Instance().GetLevel());
    MoneyProgress::UpdateTotalMoney();
    InitFinalStep();
}

void GameController::ShowVibroSprite() {
    if (vibroImage) vibroImage->sprite = _vibroEnabled ? vibroOnSprite : vibroOffSprite;
}

void GameController::OnVibroButtonClick() {
    _vibroEnabled = !_vibroEnabled;
    ShowVibroSprite();
    UserData::Instance().SetVibration(_vibroEnabled);
}

// ---- restart and reload ----

void GameController::Restart() {
    // Level and gem index stay as saved, so the same order starts again; the
    // order total of the money bar is process-wide and survives the reload.
    ReportRestart();
    ReloadGame();
}

void GameController::ReloadGame() { engine().LoadScreen(kGameScreen); }

engine::Routine GameController::ReloadAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    ReloadGame();
}

// ---- camera ----

void GameController::HoldCamera() {
    if (!cameraAnimator) return;
    cameraAnimator->ResetTrigger("Shake");
    cameraAnimator->SetTrigger("Hold");
}

void GameController::OnReferenceCollision() {
    if (!cameraAnimator) return;
    cameraAnimator->ResetTrigger("Hold");
    cameraAnimator->SetTrigger("Shake");
}

void GameController::OnPolishToolChanged(int idx) {
    (void)idx;  // which tool is chosen does not matter here
    SetActive(chooseToolTutor, false);
}

// ---- per fixed step ----

void GameController::FixedUpdate() {
    if (_checkIdle) CheckIdle(engine().fixedDeltaTime);
    GrinderFeedback();
}

void GameController::CheckIdle(float stepSeconds) {
    const engine::Input& input = engine().input();
    if (input.touchCount() == 0) _afkTime += stepSeconds;
    else _afkTime = 0;
    if (input.GetMouseButtonDown(0)) {
        SetActive(swipeToPlayHint, false);
        SetActive(polishTutorial, false);
        SetActive(swipeToInsertHint, false);
        _afkTime = 0;
    }
    if (_afkTime > idleSecondsLimit) {
        _afkTime = 0;
        SetActive(swipeToInsertHint, true);
    }
}

void GameController::GrinderFeedback() {
    if (cutting::SharpCollisions::HasCollision) GameUtils::Vibrate();
    if (cutting::SharpCollisions::HasCollision) {
        if (sparksAnimator) {
            sparksAnimator->gameObject().SetActive(true);
            // Keep a running grinding animation going instead of restarting it every step.
            if (!sparksAnimator->GetCurrentAnimatorStateInfo().IsName("Grinding_Anim"))
                sparksAnimator->Play("Grinding_Anim");
        }
    } else {
        if (sparksAnimator) sparksAnimator->gameObject().SetActive(false);
        SetActive(sparksPS, false);
    }
}

// ---- per frame ----

void GameController::Update() {
    if (_rotatePolish && _stoneTransform)
        _stoneTransform->Rotate(_stoneTransform->up(), polishRotationSpeed * engine().deltaTime(), engine::Space::World);
    AnimateQuality();
    if (_checkSwipeToInsert) CheckSwipeToInsert();
    if (engine().input().GetMouseButtonDown(0)) {
        if (_currentStep == Steps::Sharp) SetActive(chooseFormTooltip, false);
        else if (_currentStep == Steps::Polish) SetActive(chooseToolTutor, false);
    }
}

// ---- application state ----

void GameController::OnApplicationPause(bool paused) {
    (void)paused;  // pausing and resuming are reported alike
    ReportAppStateChange();
}

void GameController::OnApplicationQuit() { ReportAppStateChange(); }

// ---- neighbours that come with later screens ----

// No complex-order controller is on the game screen yet: every order is single.
bool GameController::IsComplexOrder() const { return false; }
int GameController::ComplexCurrentGemId() const { return GetStoneIndex(); }

// No keys manager is on the game screen yet: the order header shows.
bool GameController::IsMainPrizeAvailable() const { return false; }
