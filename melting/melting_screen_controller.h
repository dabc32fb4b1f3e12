// MeltingScreenController: the melting step's controller. The player picks a
// metal, melts gold bars by holding the finger down while keeping the
// temperature slider in its green zone, then pours the molten metal into the
// ring mold by holding the finger down until the mold is full. The screen
// ends by showing the finished ring and hands over to the insert step.
//
// Most motion is done by clips of two animators, the camera's ("ZoomIn",
// "ZoomOut") and the screen's ("Melting", "Filling", "ShowRing", speed
// parameter "PlaySpeed"); the clips call back through animation events
// (UpdateMeltingProgress, OnReadyToShowSmoke, OnBarsMelted,
// OnNeedToShowFormSmokes, OnReadyToHideSmoke, OnFillingFinished), which
// reach this controller because it sits on the screen animator's object.
//
// Sub-steps: SelectMetall -> (finger held) Melting -> (OnBarsMelted, 1.5 s)
// Filling -> (OnFillingFinished, 0.5 s) ShowRing -> insert step.
//
// Sections of the implementation:
//   melting_screen_controller.cpp   start, metals, every frame, melting,
//                                   pouring, end of the sub-steps, idle
//   melting_screen_routines.cpp     the timed routines and the slider
//                                   routines no sub-step starts
//
// Lifetimes:
//   process   Instance (the first controller created; empty once destroyed)
//   screen    everything else: one controller per level
//   saved     the preference "molding_tutorial_completed" (1 after the first
//             pour) and the player record's melt and mold hint flags
#pragma once

#include "flow/game_screen.h"
#include "melting/materials_manager.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/particles.h"
#include "platform/ui.h"

class MeltingScreenController : public engine::ComponentOf<MeltingScreenController>,
                                public engine::IAnimationEventReceiver {
public:
    enum class Steps { SelectMetall = 0, Melting = 1, Filling = 2, ShowRing = 3 };

    // ---- names and tuning ----
    static constexpr const char* PlaySpeedParam = "PlaySpeed";
    static constexpr const char* MeltingTrigger = "Melting";
    static constexpr const char* FillingTrigger = "Filling";
    static constexpr const char* ShowRingTrigger = "ShowRing";
    static constexpr const char* ZoomInTrigger = "ZoomIn";
    static constexpr const char* ZoomOutTrigger = "ZoomOut";
    static constexpr const char* GoldStandardName = "Gold_Standard";
    static constexpr const char* MoldingTutorialKey = "molding_tutorial_completed";
    static constexpr const char* TitleKey = "melt_title";  // the localized title of the step
    static constexpr float MeltingSliderStep = 0.4f;   // temperature units per second of holding
    static constexpr float MoldingSliderStep = 0.01f;  // second slider units per routine step
    static constexpr float FillingDelay = 1.5f;        // seconds from melted bars to pouring
    static constexpr float ShowRingDelay = 0.5f;       // seconds from a full mold to the ring
    static constexpr float MoldTutorialStop = 0.775f;  // the second slider's rest in the pouring tutorial

    // Temperature zones: the melting speed and whether coins are earned.
    struct Zone {
        float playSpeed;
        bool coins;
    };
    static Zone MeltingZone(float temperature);

    // ---- scene settings ----
    engine::Ref<ui::Text> header;
    engine::Ref<engine::GameObject> metallPicker;
    engine::Ref<engine::Animator> cameraAnimator, screenAnimator;
    engine::Ref<engine::GameObject> meltingFinishPS, meltingSmokePS, formSmokes;
    engine::Ref<engine::ParticleSystem> lavaFlowPS;
    engine::Ref<engine::Transform> ringContainer;  // parent of the ring shown in the mold
    engine::Ref<engine::MeshRenderer> lavaBars, lavaPlatform, bars;
    engine::Ref<engine::MeshRenderer> moldFill;  // the molten metal rising in the mold; optional
    engine::Ref<engine::GameObject> platform;
    engine::Ref<engine::GameObject> metallTutorial, meltTutorial, moldTutorial;
    engine::Ref<engine::GameObject> meltSliderContainer;
    engine::Ref<ui::Slider> meltSliderValue;  // the temperature, 0..1
    engine::Ref<engine::GameObject> moldSliderContainer;
    engine::Ref<ui::Slider> moldSliderValue;  // kept hidden
    engine::Ref<engine::GameObject> meltingGreenZoneTutorial, realeseWhenSliderInGreenTutorial;
    bool debugEnabled = true;  // shows the sub-step's name in stepsText
    engine::Ref<ui::Text> stepsText;

    template <class V>
    void Fields(V& v) {
        v("header", header);
        v("metallPicker", metallPicker);
        v("cameraAnimator", cameraAnimator);
        v("screenAnimator", screenAnimator);
        v("meltingFinishPS", meltingFinishPS);
        v("meltingSmokePS", meltingSmokePS);
        v("formSmokes", formSmokes);
        v("lavaFlowPS", lavaFlowPS);
        v("ringContainer", ringContainer);
        v("lavaBars", lavaBars);
        v("lavaPlatform", lavaPlatform);
        v("moldFill", moldFill);
        v("bars", bars);
        v("platform", platform);
        v("metallTutorial", metallTutorial);
        v("meltTutorial", meltTutorial);
        v("moldTutorial", moldTutorial);
        v("meltSliderContainer", meltSliderContainer);
        v("meltSliderValue", meltSliderValue);
        v("moldSliderContainer", moldSliderContainer);
        v("moldSliderValue", moldSliderValue);
        v("meltingGreenZoneTutorial", meltingGreenZoneTutorial);
        v("realeseWhenSliderInGreenTutorial", realeseWhenSliderInGreenTutorial);
        v("debugEnabled", debugEnabled);
        v("stepsText", stepsText);
    }

    static inline engine::ProcessLocal<engine::Ref<MeltingScreenController>> Instance;

    // Whether the game screen's ring is cast in standard gold (its material's
    // name holds "Gold_Standard"); false without a screen or a ring.
    static bool IsGoldStandard(const IGameScreen* screen);

    // ---- called by the metal picker, the pouring behaviour and the clips ----
    void OnMetallPicked(MaterialsManager::MetallMaterial type);
    void OnMoldingProgress(float value);
    void UpdateMeltingProgress(float value);
    void UpdateFillingProgress(float value);
    void OnReadyToShowSmoke();
    void OnBarsMelted();
    void OnNeedToShowFormSmokes();
    void OnReadyToHideSmoke();
    void OnFillingFinished();
    void OnAnimationEvent(const engine::AnimationEvent& event) override;

    // The slider routines of the screen; no sub-step starts them.
    engine::Routine MeltingSliderRoutine();
    engine::Routine MoldingSliderRoutine();
    engine::Routine MoldingTutorialSliderRoutine();

    // ---- state read by tests ----
    Steps currentStep() const { return _currentStep; }
    bool isPlaying() const { return _isPlaying; }
    bool meltingFinished() const { return _meltingFinished; }
    bool fillingFinished() const { return _fillingFinished; }
    bool canAddMeltingCoins() const { return _canAddMeltingCoins; }
    bool isTutorialMolding() const { return _isTutorialMolding; }
    float temperature() const { return _temperature; }
    MaterialsManager::MetallMaterial metal() const { return _metal; }
    engine::GameObject* ringInBowl() const { return _ringInBowl.get(); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ApplyMetal(MaterialsManager::MetallMaterial type);
    void MeltingHandler();
    void PouringHandler();
    void SetTemperature(float value);
    void ApplyZone();
    void SetPlaySpeed(float speed);
    void HidePicker();
    void OnUserIdle();
    void OnUserActive();
    engine::Routine FillingRoutine();
    engine::Routine RingRoutine();
    void ReportPourStart();
    void ReportMeltStart();
    void ReportPourFinish();
    void ReportMeltFinish();

    Steps _currentStep = Steps::SelectMetall;
    bool _isPlaying = false;              // the current sub-step's animation was triggered
    bool _meltingStarted = false;         // the melt-start events were sent
    bool _meltingProcessStarted = false;  // the temperature slider was shown
    bool _meltingFinished = false;
    int _meltingDirection = 1;            // +1 finger down, -1 finger up
    bool _canAddMeltingCoins = false;     // the temperature is in the green zone
    bool _moldingProcessStarted = false;  // the pour-start events were sent
    bool _fillingFinished = false;
    bool _pourFinishHandled = false;      // OnFillingFinished ran (clips may call it again)
    bool _isTutorialMolding = false;
    bool _waitForMoldingMouseUp = false;
    float _moldingCoinsPenalty = 0;       // kept by the molding-slider routine; no earnings use it
    engine::RoutineHandle _moldingSliderRoutine;
    float _temperature = 0;               // mirrors meltSliderValue (kept without one)
    float _moldValue = 0;                 // mirrors moldSliderValue
    MaterialsManager::MetallMaterial _metal = MaterialsManager::MetallMaterial::GoldStandard;
    engine::Ref<engine::GameObject> _ring;        // the game screen's ring
    engine::Ref<engine::GameObject> _ringInBowl;  // the ring shown in the mold
    int _idleToken = 0, _activeToken = 0;
};

namespace engine {
template <>
struct EnumNames<MeltingScreenController::Steps> {
    static constexpr std::string_view names[] = {"SelectMetall", "Melting", "Filling", "ShowRing"};
};
}  // namespace engine
