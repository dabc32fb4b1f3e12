// MoneyProgress: the money bar of the current step and the order total.
//
// Every step of an order earns coins in proportion to how far the player got
// in it: progress 0..1 of the step is worth up to StepPrice x the step
// multiplier. The bar shows the step's coins and pops up each gain; at the end
// of the step its coins are added to the order total, which the final screen
// settles, may triple, pays and clears.
//
// All operations are static and act on Instance (the first bar created while
// none is registered); without a bar on the screen the bar operations do
// nothing and the total operations still work on the total.
//
// Lifetimes:
//   process   moneyEarned (the order total: survives screen loads and
//             restarts, cleared only by ResetBar) and Instance
//   screen    the scene references, the step's coins and multiplier
#pragma once

#include <string>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/ui.h"

class MoneyProgress : public engine::ComponentOf<MoneyProgress> {
public:
    static constexpr int StepPrice = 20;  // coins of a fully finished step at multiplier 1
    static constexpr const char* GainFormat = "+ {0}";
    static constexpr const char* ShowNewValueTrigger = "ShowNewValue";
    // The share of the total paid for a result that does not match the order,
    // as a fraction (4/5 = 80 %, rounded up).
    static constexpr int MismatchNumerator = 4;
    static constexpr int MismatchDenominator = 5;

    // ---- process-wide state ----
    static inline engine::ProcessLocal<engine::Ref<MoneyProgress>> Instance;
    static inline engine::ProcessLocal<int> moneyEarned{0};  // the order total, coins

    // ---- scene references ----
    engine::Ref<ui::Slider> slider;              // the bar, 0..1
    engine::Ref<ui::Text> stepMoney;             // the step's coins
    engine::Ref<engine::GameObject> newMoney;    // the gain pop-up
    engine::Ref<ui::Text> newMoneyText;          // its label, "+ {0}"
    engine::Ref<engine::Animator> animator;      // trigger "ShowNewValue"

    template <class V>
    void Fields(V& v) {
        v("slider", slider);
        v("stepMoney", stepMoney);
        v("newMoney", newMoney);
        v("newMoneyText", newMoneyText);
        v("animator", animator);
    }

    // ---- operations ----
    // Starts a step: pop-up hidden, bar 0, step coins 0 ("0"), bar shown,
    // multiplier 1.
    static void InitBar();
    // The step's progress; see the implementation for the coin rule.
    static void UpdateBar(float value);
    // Adds the step's coins to the order total.
    static void UpdateTotalMoney();
    // Multiplier of the step's coins for the rest of the step.
    static void SetStepMultiplier(int value);
    // Multiplies the order total (the rewarded ad of the final screen).
    static void MultiplyTotalMoney(int multi);
    // Settles the total for the order's result and returns it: unchanged
    // when the ordered contour was cut (goodResult), else 80 % rounded up.
    static int GetMoneyEarnedTotal(bool goodResult);
    // InitBar, and the order total becomes 0.
    static void ResetBar();
    static void Hide();
    static float GetBarValue();

    // The settling rule on its own: `total` for a good result, else
    // ceil(total x 4 / 5), in exact integer arithmetic.
    static int SettleTotal(int total, bool goodResult);

    // ---- state read by tests ----
    int moneyEarnedOnStep() const { return _moneyEarnedOnStep; }
    int multiplier() const { return _multiplier; }

    void Awake() override;
    void OnDestroy() override;

private:
    void InitThisBar();
    void UpdateThisBar(float value);
    void ShowStepMoney();

    int _moneyEarnedOnStep = 0;  // coins of the current step so far
    int _multiplier = 1;
    float _barValue = 0;         // mirrors the slider (kept without one)

};
