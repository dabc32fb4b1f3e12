// GameController, the last hand-work steps: the insert step of a single order
// and the start of the complex one, the swipe that sets the stone into the
// ring, the sell step with its quality sliders, and taking the cash.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "cutting/stones_configs.h"
#include "flow/game_controller.h"
#include "flow/game_controller_scene.h"
#include "flow/money_progress.h"
#include "flow/progressbar_controller.h"
#include "flow/sound_effects.h"
#include "orders/complex_order_controller.h"
#include "player/user_data.h"

using engine::Vector3;
using flow_scene::SetActive;

namespace {

constexpr Vector3 kInsertStoneSpawn{0, 2.9f, 0};
constexpr Vector3 kSellContainerPosition{0, 3.25f, 0};
constexpr float kSellContainerScale = 0.6f;
constexpr Vector3 kSellGlowPosition{0, 3.9f, -1.75f};
constexpr Vector3 kSellStoneRotation{-15, 0, 0};
constexpr float kComplexInsertDelay = 1.5f;  // seconds from the end of polishing
constexpr float kCountUpTick = 0.01f;        // seconds between steps of the coin count-up
constexpr float kReloadAfterCash = 0.35f;    // seconds from the end of the count-up to the reload

float FinalRotation(int stoneId) {
    if (stoneId < 0 || stoneId > cutting::StonesConfigs::GetLastId()) return 0;
    return cutting::StonesConfigs::GetConfig(stoneId).finalRotation;
}

// (r, r, z): the stone turned for the ring, keeping its own z angle.
void TurnForRing(engine::Transform& t, float r) { t.SetLocalEulerAngles({r, r, t.localEulerAngles().z}); }

// The decimal number a label shows; `fallback` when it shows none.
int ReadNumber(const engine::Ref<ui::Text>& label, int fallback) {
    if (!label) return fallback;
    const std::string& s = label->text;
    int value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size()) {
        engine::LogError("GameController: \"" + s + "\" is not a coin amount");
        return fallback;
    }
    return value;
}

// The label named "Money" below a quality slider.
ui::Text* MoneyLabelOf(const engine::Ref<ui::Slider>& slider) {
    if (!slider) return nullptr;
    engine::Transform* label = flow_scene::FindDescendant(slider->transform(), "Money");
    return label ? label->gameObject().GetComponent<ui::Text>() : nullptr;
}

}  // namespace

// ---- insert, single order ----

void GameController::InitInsertStep() {
    _currentStep = Steps::Insert;
    MoneyProgress::InitBar();
    SetHeader("insert");
    ReportInsertStarted();

    ShowAndHideObjects(insertStepObjects);
    SetActive(stoneSpawn, true);
    SetActive(background, true);

    ResetStone();
    SetActive(_ring, true);

    _checkSwipeToInsert = true;
    SetActive(swipeToInsertHint, true);

    if (stoneSpawn) TurnForRing(*stoneSpawn, FinalRotation(GemIndexToCheck));
    if (stoneReference) stoneReference->transform().localPosition = {};
    ProgressbarController::UpdateProgress();
}

void GameController::ResetStone() {
    _rotatePolish = false;
    if (_stoneTransform) {
        const Vector3 euler = _stoneTransform->localEulerAngles();
        _stoneTransform->SetLocalEulerAngles({euler.x, 0, euler.z});
        _stoneTransform->localPosition = {};
        _stoneTransform->localScale = {1, 1, 1};
    }
    if (stoneContainerAnimator) stoneContainerAnimator->SetEnabled(false);
    if (stoneSpawn) stoneSpawn->localPosition = kInsertStoneSpawn;
}

void GameController::CheckSwipeToInsert() {
    const engine::Input& input = engine().input();
    if (input.GetMouseButtonDown(0)) _swipeStart = input.mousePosition();
    if (input.GetMouseButtonUp(0)) {
        _swipeEnd = input.mousePosition();
        // Only a downward movement counts (y grows upwards); sideways is ignored.
        if (_swipeStart.y - _swipeEnd.y >= SwipeToInsertPixels) OnSwipeToInsert();
    }
}

void GameController::OnSwipeToInsert() {
    ReportInsertSwiped(UserData::Instance().GetLevel());
    _checkSwipeToInsert = false;
    _checkIdle = false;  // the idle hint stops for the rest of the order
    SetActive(swipeToInsertHint, false);
    if (stoneContainerAnimator) {
        stoneContainerAnimator->SetEnabled(true);
        stoneContainerAnimator->SetTrigger("Connect");
    }
    if (_stoneTransform) TurnForRing(*_stoneTransform, FinalRotation(GemIndexToCheck));
    SetActive(PolishShopBtn, false);
}

void GameController::OnStoneAndRingConnected() {
    SoundEffects::Play(Sfx::Click);
    for (const auto& effect : CfxRingConnection) SetActive(effect, true);
    SetActive(insertGlowPS, true);
    MoneyProgress::UpdateBar(1);
    ReportInsertFinished();
    if (doneButton) doneButton->gameObject().SetActive(true);
}

// ---- insert, complex order ----

engine::Routine GameController::InitComplexInsertStep() {
    co_await engine::WaitForSeconds{kComplexInsertDelay};
    RemoveReferenceRenderer();
    MoneyProgress::UpdateTotalMoney();

    _currentStep = Steps::Insert;
    MoneyProgress::InitBar();
    SetHeader("insert");
    ReportInsertStarted();

    ShowAndHideObjects(decorationStepObjects);
    SetActive(background, true);
    ProgressbarController::UpdateProgress();
    // The decoration step itself belongs to the complex-order controller.
    if (ComplexOrderController* complex = ComplexOrderController::Instance.get()) complex->Initialize();
}

// ---- sell ----

void GameController::InitSellStep() {
    _currentStep = Steps::Sell;
    MoneyProgress::Hide();
    ShowAndHideObjects(sellObjects);

    for (const auto& effect : CfxRingConnection) SetActive(effect, false);
    SetActive(orderContainer, false);
    if (stoneContainerAnimator) stoneContainerAnimator->SetTrigger("Rotate");

    // The next order takes the next stone. A second entry (the entry was
    // scheduled twice) finds the index already handed on and must not save
    // stone 0 over it.
    if (CurGemIndex >= 0) UserData::Instance().SetGemIndex(CurGemIndex + 1);
    CurGemIndex = -1;

    ReportSellStart();

    SetActive(headerText, false);
    SetActive(restartButton, false);
    SetActive(vibroButton, false);

    for (const auto* slider : {&purityQualitySlider, &cutQualitySlider, &colorQualitySlider})
        if (*slider) (*slider)->SetValue(0);
    _animateQuality = true;
    _cashTaken = false;
    SetActive(ConfettiPS, true);

    if (stoneContainerAnimator) {
        engine::Transform& container = stoneContainerAnimator->transform();
        container.localPosition = kSellContainerPosition;
        container.localScale = {kSellContainerScale, kSellContainerScale, kSellContainerScale};
    }
    if (GlowPS) {
        GlowPS->transform().localPosition = kSellGlowPosition;
        GlowPS->SetActive(true);
    }
    if (stoneRotation) stoneRotation->SetLocalEulerAngles(kSellStoneRotation);
    ProgressbarController::UpdateProgress();
}

void GameController::SetPurityQuality(float value) { _puriityQualityValue = value; }

void GameController::AnimateQuality() {
    if (!_animateQuality) return;
    const float t = (engine().time() - _startTime) * _qualityAnimSpeed;

    // Each frame a slider covers the fraction t / target of what is left;
    // a target of 0 (or less) puts it at the target at once.
    auto animate = [t, this](const engine::Ref<ui::Slider>& slider, float target) {
        if (!slider) return 0;
        const float fraction = target > 0 ? engine::Clamp01(t / target) : 1.0f;
        slider->SetValue(engine::Lerp(slider->value(), target, fraction));
        const float value = slider->value();
        if (ui::Text* label = MoneyLabelOf(slider))
            label->text = std::to_string(static_cast<int>(std::ceil(value * 100))) + "%";
        return static_cast<int>(value * static_cast<float>(_moneyMultiplier));
    };
    const int a = animate(cutQualitySlider, _cutQualityValue);
    const int b = animate(purityQualitySlider, _puriityQualityValue);

    if (moneyText) moneyText->text = std::to_string(UserData::Instance().GetMoney());
    if (buttonMoneyValue) buttonMoneyValue->text = std::to_string(a + b);
}

// ---- take cash ----

void GameController::OnTakeCashButtonClick() {
    // One credit per sell step: a second press before the reload would pay
    // the coins and raise the level again.
    if (_cashTaken) return;
    _cashTaken = true;
    if (takeCashButton) takeCashButton->SetInteractable(false);

    _moneyToAdd = ReadNumber(buttonMoneyValue, 0);
    UserData& user = UserData::Instance();
    user.UpdateMoney(_moneyToAdd);
    ReportCashTaken(GetCurrentLevel());
    user.IncreaseLevel();
    StartCoroutine(CountMoney());
}

engine::Routine GameController::CountMoney() {
    const int real = UserData::Instance().GetMoney();
    int shown = ReadNumber(moneyText, real);
    // A step below 1 would never reach the balance.
    const int step = std::max(1, _moneyIncreaseStep);
    while (shown < real) {
        shown = std::min(shown + step, real);
        if (moneyText) moneyText->text = std::to_string(shown);
        co_await engine::WaitForSeconds{kCountUpTick};
    }
    if (moneyText) moneyText->text = std::to_string(real);
    co_await ReloadAfter(kReloadAfterCash);
}
