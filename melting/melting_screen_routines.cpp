// MeltingScreenController: the two timed hand-overs between sub-steps, and
// the slider routines that the screen keeps for a scene to bind (no
// sub-step starts them).
#include <algorithm>
#include <cmath>

#include "flow/money_progress.h"
#include "melting/melting_screen_controller.h"
#include "player/user_data.h"

namespace {

constexpr float kMeltingSliderWait = 0.000125f;  // seconds between steps of the melting-slider routine
constexpr float kMoldingSliderWait = 0.00025f;   // seconds between steps of the molding-slider routines
constexpr float kMoldGoodFrom = 0.73f;           // second slider's good band
constexpr float kMoldGoodTo = 0.89f;
constexpr float kMinMoldPenalty = 0.2f;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

// Started by OnBarsMelted. Until the delay has passed _currentStep is still Melting, so a finger
// held meanwhile neither heats, which _meltingFinished stops, nor pours, which Update allows only
// in Filling.
engine::Routine MeltingScreenController::FillingRoutine() {
    co_await engine::WaitForSeconds{FillingDelay};
    _currentStep = Steps::Filling;
    SetActive(metallPicker, false);
    SetActive(meltTutorial, false);
    SetActive(metallTutorial, false);
    SetActive(moldTutorial, true);
    SetActive(meltSliderContainer, false);
    if (header) header->text = "POUR";
    MoneyProgress::InitBar();
    SetActive(platform, true);
    UserData& user = UserData::Instance();
    if (user.IsMoldTutorialActive()) {
        SetActive(moldTutorial, true);
        user.DisableMoldTutorial();
    }
}

// Started once by OnFillingFinished. The step is changed and the ring clip triggered before
// InvokeInsertStep, since that call hands control to the next step.
engine::Routine MeltingScreenController::RingRoutine() {
    co_await engine::WaitForSeconds{ShowRingDelay};
    _currentStep = Steps::ShowRing;
    SetActive(moldSliderContainer, false);
    if (screenAnimator) screenAnimator->SetTrigger(ShowRingTrigger);
    ReportMeltFinish();
    if (IGameScreen* screen = IGameScreen::Instance()) screen->InvokeInsertStep();
    else engine::LogError("MeltingScreenController: no game controller to hand the ring to");
}

// Steers the temperature by the sign MeltingHandler last stored, and ends once OnBarsMelted has
// set _meltingFinished.
engine::Routine MeltingScreenController::MeltingSliderRoutine() {
    SetActive(meltingGreenZoneTutorial, true);
    while (!_meltingFinished) {
        SetTemperature(_temperature + MeltingSliderStep * static_cast<float>(_meltingDirection));
        ApplyZone();
        co_await engine::WaitForSeconds{kMeltingSliderWait};
    }
    SetActive(meltingGreenZoneTutorial, false);
}

engine::Routine MeltingScreenController::MoldingSliderRoutine() {
    SetActive(moldTutorial, false);
    while (!_fillingFinished) {
        _moldValue = std::min(_moldValue + MoldingSliderStep, 1.0f);
        if (moldSliderValue) moldSliderValue->SetValue(_moldValue);
        if (_moldValue >= kMoldGoodFrom && _moldValue <= kMoldGoodTo) {
            SetPlaySpeed(1);
            _moldingCoinsPenalty = 0;
        } else {
            SetPlaySpeed(0.3f);
            // The penalty is the distance from 0.73 as a share of 0.73, with a floor of 0.2: at
            // 0.5 it is 0.23 / 0.73, about 0.32, while at 0.6 the result of 0.18 is raised to 0.2.
            // Above the band the distance is still taken from the lower limit, so 1.0 gives about
            // 0.37.
            _moldingCoinsPenalty = std::max(kMinMoldPenalty, std::fabs(kMoldGoodFrom - _moldValue) / kMoldGoodFrom);
        }
        co_await engine::WaitForSeconds{kMoldingSliderWait};
    }
}

engine::Routine MeltingScreenController::MoldingTutorialSliderRoutine() {
    SetActive(moldTutorial, false);
    while (_moldValue < MoldTutorialStop) {
        // std::min yields the stop value itself, so the last step, from about 0.77, lands exactly
        // on 0.775 and the loop condition turns false.
        _moldValue = std::min(_moldValue + MoldingSliderStep, MoldTutorialStop);
        if (moldSliderValue) moldSliderValue->SetValue(_moldValue);
        co_await engine::WaitForSeconds{kMoldingSliderWait};
    }
    SetPlaySpeed(0);
    // Lets Update treat the next release as the end of the pour instead of a pause.
    _waitForMoldingMouseUp = true;
}
