// OrderCompletedPopup: the first popup after an order. It shows the order's
// number, the bar toward the next polishing tool (the tool's silhouette
// filling up, with its percent) and the bar toward the next decoration (one
// divider line between orders of the stretch); both bars grow from their
// value before the order to the new one. The next button leads on: to the
// new-tool popup when the tool bar is full (then the new-decoration popup
// when that bar is full too), to the new-decoration popup when only that
// bar is full, otherwise to the next order.
//
// After a complex order the title reads "VIP Order".
//
// Without a tool left to unlock the tool bar gives way to a placeholder;
// without a decoration left the decoration block is hidden and the tool bar
// moves to the centre.
//
// Lifetimes: screen.
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"
#include "polishing/polish_machine_logic.h"

struct UnlockOffer;

class OrderCompletedPopup : public engine::ComponentOf<OrderCompletedPopup> {
public:
    static constexpr float DecorBarLength = 476.0f;  // the decoration bar's width in layout units
    static constexpr float ToolAnimationDelay = 1.25f;  // seconds, when the decoration bar goes first
    static constexpr const char* OrderTextKey = "order";
    static constexpr const char* VipPrefix = "VIP ";
    static constexpr const char* FinishEvent = "reward_finish";
    static constexpr const char* NewProgressFinishEvent = "13_reward_finish";
    static constexpr engine::Vector2 CentredCloudPosition{162, 195};

    enum Limits { Current = 0, To = 1 };

    // ---- scene references ----
    engine::Ref<PolishMachineLogic> PolishMachineL;
    engine::Ref<ui::Text> orderNumberText;
    engine::Ref<ui::Button> nextButton;
    engine::Ref<engine::GameObject> toolDummyStub;
    engine::Ref<ui::Slider> toolSihloetteSlider;
    engine::Ref<ui::Text> toolProgressText;
    engine::Ref<ui::Image> toolProgressFillImage;  // a Filled image: the silhouette filling up
    engine::Ref<ui::Image> toolSilhouetteBack;     // the empty silhouette behind it; may be absent
    engine::Ref<engine::GameObject> newToolCloud;
    engine::Ref<engine::GameObject> decorProgressSliderContent;
    engine::Ref<ui::Slider> decorProgressSlider;
    engine::Ref<engine::Transform> decorLinesContainer;
    engine::Ref<engine::GameObject> decorLinePrefab;
    engine::Ref<engine::GameObject> finalRingView, finalResultWidget, clientOrder;
    float _sliderAnimSpeed = 0.02f;

    template <class V>
    void Fields(V& v) {
        v("PolishMachineL", PolishMachineL);
        v("orderNumberText", orderNumberText);
        v("nextButton", nextButton);
        v("toolDummyStub", toolDummyStub);
        v("toolSihloetteSlider", toolSihloetteSlider);
        v("toolProgressText", toolProgressText);
        v("toolProgressFillImage", toolProgressFillImage);
        v("toolSilhouetteBack", toolSilhouetteBack);
        v("newToolCloud", newToolCloud);
        v("decorProgressSliderContent", decorProgressSliderContent);
        v("decorProgressSlider", decorProgressSlider);
        v("decorLinesContainer", decorLinesContainer);
        v("decorLinePrefab", decorLinePrefab);
        v("finalRingView", finalRingView);
        v("finalResultWidget", finalResultWidget);
        v("clientOrder", clientOrder);
        v("_sliderAnimSpeed", _sliderAnimSpeed);
    }

    void Start() override;
    void Update() override;

    // The next button's handling; public for tests.
    void OnNextClick();

    // ---- state read by tests ----
    int toolId() const { return _toolId; }
    int decorId() const { return _decorId; }
    int toolProgress() const { return _toolProgress; }
    float decorProgress() const { return _decorProgress; }
    const std::vector<engine::GameObject*>& decorLines() const { return _decorLines; }

private:
    void ShowTitle();
    void ShowToolBar(const UnlockOffer& offer);
    void ShowDecorBar(const UnlockOffer& offer);
    void DrawDecorLines(int stretch);
    // One step of a bar toward its target; returns the new value.
    float Step(float current, float target) const;
    void SetToolBar(float value);

    float _startTime = 0;
    int _toolProgress = 0;
    float _toolFloatProgress = 0, _toolFloatPrevProgress = 0;
    bool _animateToolProgress = false;
    float _decorProgress = 0;
    float _decorFloatProgress = 0, _decorFloatPrevProgress = 0;
    bool _animateDecorProgress = false;
    int _toolId = -1, _decorId = -1;
    bool _closed = false;
    std::vector<engine::GameObject*> _decorLines;
};
