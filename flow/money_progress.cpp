#include "flow/money_progress.h"

#include <algorithm>
#include <cmath>
#include <string>


namespace {

// The smallest integer >= a / b for b > 0.
int CeilDiv(long long a, long long b) {
    long long q = a / b;
    if (a % b != 0 && a > 0) ++q;
    return static_cast<int>(q);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

// ---- lifecycle ----

void MoneyProgress::Awake() {
    if (!Instance) Instance = this;
}

void MoneyProgress::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// ---- the bar of the current step ----

void MoneyProgress::InitBar() {
    if (Instance) Instance->InitThisBar();
}

void MoneyProgress::InitThisBar() {
    SetActive(newMoney, false);
    _barValue = 0;
    if (slider) slider->SetValue(0);
    _moneyEarnedOnStep = 0;
    if (stepMoney) stepMoney->text = "0";
    gameObject().SetActive(true);
    _multiplier = 1;
}

void MoneyProgress::UpdateBar(float value) {
    if (Instance) Instance->UpdateThisBar(value);
}

void MoneyProgress::UpdateThisBar(float value) {
    // Progress past the end counts as the end; there is no lower bound, so a
    // step that loses ground shows a negative gain.
    const float v = std::min(value, 1.0f);
    const float price = static_cast<float>(StepPrice * _multiplier);
    const int gain = static_cast<int>(std::ceil((v - _barValue) * price));
    if (v >= 1.0f) {
        _moneyEarnedOnStep = StepPrice * _multiplier;
        ShowStepMoney();
    } else {
        _moneyEarnedOnStep = static_cast<int>(std::ceil(v * price));
        if (gain != 0) {
            ShowStepMoney();
            if (newMoneyText) newMoneyText->text = "+ " + std::to_string(gain);
            SetActive(newMoney, true);
            if (animator) animator->SetTrigger(ShowNewValueTrigger);
        }
    }
    // The bar holds 0..1 like the slider it mirrors.
    _barValue = engine::Clamp01(v);
    if (slider) slider->SetValue(v);
}

void MoneyProgress::ShowStepMoney() {
    if (stepMoney) stepMoney->text = std::to_string(_moneyEarnedOnStep);
}

void MoneyProgress::SetStepMultiplier(int value) {
    if (Instance) Instance->_multiplier = value;
}

void MoneyProgress::Hide() {
    if (Instance) Instance->gameObject().SetActive(false);
}

float MoneyProgress::GetBarValue() { return Instance ? Instance->_barValue : 0.0f; }

// ---- the order total ----

void MoneyProgress::UpdateTotalMoney() {
    if (Instance) moneyEarned += Instance->_moneyEarnedOnStep;
}

void MoneyProgress::MultiplyTotalMoney(int multi) { moneyEarned *= multi; }

int MoneyProgress::SettleTotal(int total, bool goodResult) {
    if (goodResult) return total;
    // Exact integer arithmetic: 80 % of the total, rounded up, never one
    // coin off through the rounding of 0.8 in floating point.
    return CeilDiv(static_cast<long long>(total) * MismatchNumerator, MismatchDenominator);
}

int MoneyProgress::GetMoneyEarnedTotal(bool goodResult) {
    moneyEarned = SettleTotal(moneyEarned, goodResult);
    return moneyEarned;
}

void MoneyProgress::ResetBar() {
    InitBar();
    moneyEarned = 0;
}
