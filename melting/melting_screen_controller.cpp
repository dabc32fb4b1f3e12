/*
 * Runs the melting step as a small state machine polled in Update. A first press moves from metal
 * choice to melting, where holding raises a temperature that sets the clip's speed and whether
 * coins count; pouring then plays or freezes a clip with the finger. The clips report back through
 * OnAnimationEvent, and the events for melted bars and a full mold start the routines that advance
 * _currentStep. Both phases share _isPlaying, so it must be cleared between them for the pouring
 * clip to be triggered. Awake registers the instance and Start resets the state before the first
 * frame.
 */
#include "melting/melting_screen_controller.h"

#include <algorithm>
#include <string>

#include "analytics/statistic.h"
#include "analytics/statistic_jewelry.h"
#include "cutting/stones_configs.h"
#include "flow/game_utils.h"
#include "flow/idle_checker.h"
#include "flow/money_progress.h"
#include "flow/sound_effects.h"
#include "melting/metall_picker_widget.h"
#include "platform/prefs.h"
#include "player/user_data.h"
#include "ui/localization_manager.h"

using Metal = MaterialsManager::MetallMaterial;

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Every renderer of `root` and below gets `material` in its first slot.
void Rematerial(engine::GameObject* root, const engine::MaterialPtr& material) {
    if (!root || !material) return;
    for (engine::Renderer* r : root->GetComponentsInChildren<engine::Renderer>(true)) r->SetSharedMaterial(material);
}

int Level() { return UserData::Instance().GetLevel(); }

// The mold casts the band only: the stone's setting comes with the game's
// ring at the insert step, and seen face-on above the band it would read
// as a second ring.
void HideSetting(engine::GameObject& ring) {
    const engine::Transform& root = ring.transform();
    for (int i = 0; i < root.childCount(); ++i) root.GetChild(i).gameObject().SetActive(false);
}

}  // namespace

// ---- zones ----

MeltingScreenController::Zone MeltingScreenController::MeltingZone(float v) {
    // The upper bound of each zone belongs to it: 0.16 still pauses, 0.68 is still slow and 0.83
    // still earns. Held from zero at 0.4 per second, the slider starts slow melting after 0.4 s,
    // enters the green zone at 1.7 s and overheats after about 2.08 s.
    if (v <= 0.16f || v > 0.83f) return {0.0f, false};  // too cold or too hot: melting pauses
    if (v <= 0.68f) return {0.3f, false};               // warm: slow melting
    return {1.0f, true};                                 // the green zone
}

bool MeltingScreenController::IsGoldStandard(const IGameScreen* screen) {
    const engine::Renderer* ring = screen ? screen->GetRingRenderer() : nullptr;
    const engine::MaterialPtr material = ring ? ring->sharedMaterial() : nullptr;
    return material && material->name.find(GoldStandardName) != std::string::npos;
}

// ---- lifecycle ----

void MeltingScreenController::Awake() {
    if (!Instance) Instance = this;
}

void MeltingScreenController::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void MeltingScreenController::OnEnable() {
    // The callbacks capture this, so both tokens are kept for OnDisable to end the subscriptions;
    // a later enable subscribes afresh.
    _idleToken = IdleChecker::OnUserIdle->Subscribe([this] { OnUserIdle(); });
    _activeToken = IdleChecker::OnUserActive->Subscribe([this] { OnUserActive(); });
}

void MeltingScreenController::OnDisable() {
    SoundEffects::SetLoop(SfxLoop::Sizzle, false);
    SoundEffects::SetLoop(SfxLoop::Pour, false);
    IdleChecker::OnUserIdle->Unsubscribe(_idleToken);
    IdleChecker::OnUserActive->Unsubscribe(_activeToken);
    _idleToken = _activeToken = 0;
}

void MeltingScreenController::Start() {
    if (!Instance) Instance = this;
    IGameScreen* screen = IGameScreen::Instance();
    // An absent preference reads as 0, which makes this a tutorial run. The flag is read once, so
    // the hints last for the whole screen even after the first pour has written 1.
    _isTutorialMolding = engine::Prefs().GetInt(MoldingTutorialKey, 0) == 0;
    engine::Renderer* ringRenderer = screen ? screen->GetRingRenderer() : nullptr;
    _ring = ringRenderer ? &ringRenderer->gameObject() : nullptr;
    // The table's title; "MELT" stays when the table has none.
    if (header) header->text = "MELT";
    BaseModule::LocalizationManager::SetLocalizedText(header, TitleKey);
    _meltingProcessStarted = false;
    SetActive(meltSliderContainer, false);
    SetActive(moldSliderContainer, false);

    _isPlaying = _meltingFinished = _fillingFinished = _canAddMeltingCoins = false;
    _currentStep = Steps::SelectMetall;
    if (cameraAnimator) cameraAnimator->SetTrigger(ZoomInTrigger);
    SetActive(meltingFinishPS, false);
    SetActive(meltingSmokePS, false);
    SetActive(formSmokes, false);
    SetTemperature(0);

    // The ring of the current stone waits in the mold.
    const int stoneId = screen ? screen->GetGemIndexToCheck() : -1;
    // The id is bounded on both sides before GetConfig; without a game screen it is -1, and the
    // mold stays empty with the error below.
    if (ringContainer && stoneId >= 0 && stoneId <= cutting::StonesConfigs::GetLastId()) {
        if (auto prefab = cutting::StonesConfigs::GetConfig(stoneId).ringPrefab) {
            _ringInBowl = &engine().Instantiate(*prefab, ringContainer.get());
            _ringInBowl->SetActive(true);
            HideSetting(*_ringInBowl);
        }
    }
    if (!_ringInBowl) engine::LogError("MeltingScreenController: no ring template for stone " + std::to_string(stoneId));

    // Comes after the template is instantiated so that the ring in the mold is painted too. The
    // game ring's material is read before ApplyMetal overwrites it.
    ApplyMetal(IsGoldStandard(screen) ? Metal::GoldStandard : Metal::GoldWhite);

    SetActive(meltTutorial, false);
    SetActive(moldTutorial, false);
    SetActive(platform, false);
    SetActive(metallTutorial, true);
}

// ---- metals ----

void MeltingScreenController::ApplyMetal(Metal type) {
    // The number of the metal indexes the three material tables alike. A lookup that gives null
    // skips the parts it would paint, so they keep their former material.
    _metal = type;
    const int t = static_cast<int>(type);
    const engine::MaterialPtr lava = MaterialsManager::GetLavaMaterial(t);
    const engine::MaterialPtr fall = MaterialsManager::GetLavaFallMaterial(t);
    const engine::MaterialPtr metal = MaterialsManager::GetMetallMaterial(t);
    if (lava) {
        if (lavaBars) lavaBars->SetSharedMaterial(lava);
        if (lavaPlatform) lavaPlatform->SetSharedMaterial(lava);
        if (moldFill) moldFill->SetSharedMaterial(lava);  // the mold fills with the metal poured
    }
    if (lavaFlowPS && fall) lavaFlowPS->material = fall;
    if (bars && metal) {
        if (bars->sharedMaterials.size() < 2) bars->sharedMaterials.resize(2);
        bars->sharedMaterials[0] = bars->sharedMaterials[1] = metal;
    }
    // _ring belongs to the game screen, so the metal chosen here stays on it after this step.
    Rematerial(_ring.get(), metal);
    Rematerial(_ringInBowl.get(), metal);
}

void MeltingScreenController::OnMetallPicked(Metal type) {
    ApplyMetal(type);
    SetActive(meltTutorial, true);
    SetActive(metallTutorial, false);
}

// ---- every frame ----

void MeltingScreenController::Update() {
    const engine::Input& input = engine().input();
    if (stepsText) {
        stepsText->gameObject().SetActive(debugEnabled);
        if (debugEnabled) stepsText->text = std::string(engine::EnumNames<Steps>::names[static_cast<int>(_currentStep)]);
    }
    if (_currentStep == Steps::Filling && !_fillingFinished) PouringHandler();
    if (input.GetMouseButtonDown(0)) SetActive(metallTutorial, false);

    if (_currentStep == Steps::SelectMetall && input.GetMouseButton(0) && !GameUtils::IgnoreWorldInteractions(engine())) {
        SetActive(metallTutorial, false);
        SetActive(moldTutorial, false);
        _currentStep = Steps::Melting;
        UserData& user = UserData::Instance();
        // The hint flag is spent when the hint is shown; OnUserIdle tests the same flag, so
        // whichever comes first shows it.
        if (user.IsMeltTutorialActive()) {
            SetActive(meltTutorial, true);
            user.DisableMeltTutorial();
        }
    }
    if (_currentStep == Steps::Filling && _isTutorialMolding && !_fillingFinished && input.GetMouseButtonUp(0)) {
        if (_waitForMoldingMouseUp) {
            _fillingFinished = true;
            // PouringHandler, called earlier in this frame, may have set the speed to 0 for this
            // same release; setting 1 afterwards lets the clip run on to its finishing event.
            SetPlaySpeed(1);
        } else {
            SetActive(moldTutorial, true);
        }
    }
    // Tested last, so the press that leaves metal selection already starts the melting clip in the
    // same frame.
    if (_currentStep == Steps::Melting) MeltingHandler();
}

// ---- melting ----

void MeltingScreenController::SetTemperature(float value) {
    // Clamping keeps overheating from piling up: however long the finger was held, cooling from
    // 1.0 to the green zone takes 0.17 / 0.4, about 0.43 s.
    _temperature = std::clamp(value, 0.0f, 1.0f);
    if (meltSliderValue) meltSliderValue->SetValue(_temperature);
}

void MeltingScreenController::SetPlaySpeed(float speed) {
    if (screenAnimator) screenAnimator->SetFloat(PlaySpeedParam, speed);
}

void MeltingScreenController::ApplyZone() {
    const Zone zone = MeltingZone(_temperature);
    SetPlaySpeed(zone.playSpeed);
    _canAddMeltingCoins = zone.coins;
}

void MeltingScreenController::HidePicker() {
    if (MetallPickerWidget* picker = MetallPickerWidget::Instance.get()) picker->Hide();
}

void MeltingScreenController::MeltingHandler() {
    // The sub-step stays Melting for the 1.5 s until FillingRoutine moves on; without this exit
    // the finger would go on changing the temperature and the clip's speed.
    if (_meltingFinished) return;
    if (!_meltingProcessStarted) {
        _meltingProcessStarted = true;
        _isPlaying = true;
        if (screenAnimator) screenAnimator->SetTrigger(MeltingTrigger);
        SoundEffects::SetLoop(SfxLoop::Sizzle, true);
        HidePicker();
        SetActive(meltSliderContainer, true);
    }
    // The finger's state is turned into a sign, so heating and cooling share one rate: a 0.02 s
    // frame moves the slider by 0.008 either way. Scaling with deltaTime keeps that rate
    // independent of the frame rate.
    _meltingDirection = engine().input().GetMouseButton(0) ? 1 : -1;
    SetTemperature(_temperature + engine().deltaTime() * MeltingSliderStep * static_cast<float>(_meltingDirection));
    ApplyZone();
}

// Called by clip events with a share to add, and gated by the flag ApplyZone last set. A bar at
// 0.95 given 0.1 stops at 1.0.
void MeltingScreenController::UpdateMeltingProgress(float value) {
    if (!_canAddMeltingCoins) return;  // only the green zone earns
    MoneyProgress::UpdateBar(std::min(MoneyProgress::GetBarValue() + value, 1.0f));
}

void MeltingScreenController::OnBarsMelted() {
    if (_meltingFinished) return;  // the bar is committed once
    SetActive(meltingFinishPS, true);
    SoundEffects::SetLoop(SfxLoop::Sizzle, false);
    _meltingFinished = true;
    // Cleared here so that the first hold of the pouring phase triggers the filling clip;
    // PouringHandler fires that trigger only while this is false.
    _isPlaying = false;
    if (cameraAnimator) cameraAnimator->SetTrigger(ZoomOutTrigger);
    MoneyProgress::UpdateTotalMoney();
    StartCoroutine(FillingRoutine());
}

void MeltingScreenController::OnReadyToShowSmoke() { SetActive(meltingSmokePS, true); }
void MeltingScreenController::OnReadyToHideSmoke() { SetActive(meltingSmokePS, false); }
void MeltingScreenController::OnNeedToShowFormSmokes() { SetActive(formSmokes, true); }

// ---- pouring ----

void MeltingScreenController::PouringHandler() {
    const engine::Input& input = engine().input();
    if (input.GetMouseButton(0) && !GameUtils::IgnoreWorldInteractions(engine())) {
        HidePicker();
        SetPlaySpeed(1);
        // The preference is checked again so that the write happens on one frame of the hold and
        // not on each; _isTutorialMolding keeps its value.
        if (_isTutorialMolding && engine::Prefs().GetInt(MoldingTutorialKey, 0) == 0)
            engine::Prefs().SetInt(MoldingTutorialKey, 1);
        if (!_moldingProcessStarted) {
            _moldingProcessStarted = true;
            ReportPourStart();
        }
        // _isPlaying stays true through pauses, so a second hold resumes the frozen clip through
        // the speed set above instead of triggering it again.
        if (!_isPlaying) {
            _isPlaying = true;
            if (screenAnimator) screenAnimator->SetTrigger(FillingTrigger);
        }
        if (lavaFlowPS && !lavaFlowPS->isPlaying()) lavaFlowPS->Play();
        SoundEffects::SetLoop(SfxLoop::Pour, true);
    }
    if (input.GetMouseButtonUp(0) && !GameUtils::IgnoreWorldInteractions(engine())) {
        if (!_meltingStarted) {
            _meltingStarted = true;
            ReportMeltStart();
        }
        if (_isPlaying) {
            SetActive(realeseWhenSliderInGreenTutorial, false);
            if (lavaFlowPS) lavaFlowPS->Stop();
            SoundEffects::SetLoop(SfxLoop::Pour, false);
            if (_isTutorialMolding) SetActive(moldTutorial, true);
            SetPlaySpeed(0);  // pouring pauses
        }
    }
}

void MeltingScreenController::OnMoldingProgress(float value) {
    // The value replaces the bar's level instead of adding to it, so an animator update arriving
    // after the finish could pull a full bar back; the flag prevents that.
    if (_fillingFinished) return;
    MoneyProgress::UpdateBar(value);
}

void MeltingScreenController::UpdateFillingProgress(float value) { MoneyProgress::UpdateBar(value); }

void MeltingScreenController::OnFillingFinished() {
    // A flag of its own is needed because the tutorial release in Update can set _fillingFinished
    // before this event arrives; testing that one would skip the ring routine, and the screen
    // would not move on.
    if (_pourFinishHandled) return;  // the ring routine starts once
    _pourFinishHandled = true;
    ReportPourFinish();
    _fillingFinished = true;
    _isPlaying = false;
    if (lavaFlowPS) lavaFlowPS->Stop();
    SoundEffects::SetLoop(SfxLoop::Pour, false);
    SoundEffects::Play(Sfx::Hiss);  // the metal meets the cold mold
    // Nothing is left to do on this screen: no hint stays over the cast ring.
    for (const auto* hint : {&metallTutorial, &meltTutorial, &moldTutorial, &realeseWhenSliderInGreenTutorial})
        SetActive(*hint, false);
    if (_moldingSliderRoutine) StopCoroutine(_moldingSliderRoutine);
    if (_isTutorialMolding) {
        _moldValue = MoldTutorialStop;
        if (moldSliderValue) moldSliderValue->SetValue(_moldValue);
    }
    UpdateFillingProgress(1);
    StartCoroutine(RingRoutine());
}

// ---- animation events ----

void MeltingScreenController::OnAnimationEvent(const engine::AnimationEvent& event) {
    // The strings must equal the names stored in the clips. An unmatched name falls through
    // without a log, and a lost OnBarsMelted or OnFillingFinished would leave the screen in its
    // sub-step.
    const std::string& f = event.functionName;
    if (f == "UpdateMeltingProgress") UpdateMeltingProgress(event.floatParameter);
    else if (f == "UpdateFillingProgress") UpdateFillingProgress(event.floatParameter);
    else if (f == "OnReadyToShowSmoke") OnReadyToShowSmoke();
    else if (f == "OnBarsMelted") OnBarsMelted();
    else if (f == "OnNeedToShowFormSmokes") OnNeedToShowFormSmokes();
    else if (f == "OnReadyToHideSmoke") OnReadyToHideSmoke();
    else if (f == "OnFillingFinished") OnFillingFinished();
}

// ---- idle ----

void MeltingScreenController::OnUserIdle() {
    switch (_currentStep) {
        case Steps::Melting: {
            SetActive(metallTutorial, false);
            UserData& user = UserData::Instance();
            if (user.IsMeltTutorialActive()) {
                SetActive(meltTutorial, true);
                user.DisableMeltTutorial();
            }
            SetActive(moldTutorial, false);
            break;
        }
        case Steps::Filling:
            SetActive(metallTutorial, false);
            SetActive(meltTutorial, false);
            break;
        default: break;
    }
}

void MeltingScreenController::OnUserActive() {
    SetActive(meltTutorial, false);
    SetActive(moldTutorial, false);
}

// ---- analytics ----

void MeltingScreenController::ReportPourStart() {
    StatisticJewelry::MainEvent(StatisticJewelry::MainPourStart, 0);
    StatisticJewelry::IncreaseNewProgressStat(StatisticJewelry::NewProgressPourStart, Level());
}

void MeltingScreenController::ReportMeltStart() {
    Statistics::Statistic::SendEvent(StatisticJewelry::GroupMelting, StatisticJewelry::MeltingStarted);
    StatisticJewelry::MainEvent(StatisticJewelry::MainMeltStart, 0);
    StatisticJewelry::IncreaseNewProgressStat(StatisticJewelry::NewProgressMeltStart, Level());
}

void MeltingScreenController::ReportPourFinish() {
    StatisticJewelry::MainEvent(StatisticJewelry::MainPourFinish, 0);
    StatisticJewelry::IncreaseNewProgressStat(StatisticJewelry::NewProgressPourFinish, Level());
}

// Sent by RingRoutine 0.5 s after ReportPourFinish, so the pour's events come first.
void MeltingScreenController::ReportMeltFinish() {
    Statistics::Statistic::SendEvent(StatisticJewelry::GroupMelting, StatisticJewelry::MeltingFinished);
    StatisticJewelry::MainEvent(StatisticJewelry::MainMeltFinish, 0);
    StatisticJewelry::IncreaseNewProgressStat(StatisticJewelry::NewProgressMeltFinish, Level());
}
