/*
 * Fills the popup from one UnlockOffer read in Start, then animates both bars. ShowToolBar and
 * ShowDecorBar put each bar at its earlier value, store its target and raise an animate flag, at
 * once or after a delay; Update then moves the flagged bars through Step. OnNextClick decides by
 * the stored percentages, not by where the bars stand, so pressing it early leads to the same
 * popup.
 */
#include "orders/order_completed_popup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analytics/statistic_jewelry.h"
#include "orders/new_tool_popup.h"
#include "orders/popups_manager.h"
#include "orders/unlock_offer.h"
#include "player/user_data.h"
#include "ui/localization_manager.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Does nothing for a null object or one without a RectTransform, so callers need not check.
void SetAnchored(engine::GameObject* object, engine::Vector2 position) {
    if (!object) return;
    if (auto* rect = object->GetComponent<ui::RectTransform>()) rect->anchoredPosition = position;
}

std::string Percent(int value) { return std::to_string(value) + "%"; }

}  // namespace

void OrderCompletedPopup::Start() {
    // Step measures time from here for both bars, even when the tool bar starts later.
    _startTime = engine().time();
    if (nextButton) {
        engine::Ref<OrderCompletedPopup> self(this);
        nextButton->onClick.Subscribe([self] {
            if (self) self->OnNextClick();
        });
    }
    SetActive(finalRingView, false);
    SetActive(finalResultWidget, false);
    SetActive(clientOrder, false);
    ShowTitle();
    // Read once and handed to both bars, so they show the same state.
    const UnlockOffer offer = UnlockOffer::Read(PolishMachineL.get());
    ShowToolBar(offer);
    ShowDecorBar(offer);
}

void OrderCompletedPopup::ShowTitle() {
    if (!orderNumberText) return;
    // Complex orders are not part of this game yet: the title always names
    // the order just finished.
    const std::string word = BaseModule::LocalizationManager::GetLocalizedValue(OrderTextKey);
    orderNumberText->text = word + " " + std::to_string(UserData::Instance().GetLevel() - 1);
    BaseModule::LocalizationManager::ApplyLocalizedFont(*orderNumberText);
}

void OrderCompletedPopup::ShowToolBar(const UnlockOffer& offer) {
    _toolId = offer.toolId;
    // Returning here leaves _toolProgress at 0, so OnNextClick does not open the new-tool popup.
    if (_toolId == -1) {
        if (toolSihloetteSlider) toolSihloetteSlider->gameObject().SetActive(false);
        SetActive(newToolCloud, false);
        SetActive(toolDummyStub, true);
        return;
    }
    SetActive(toolDummyStub, false);
    for (ui::Image* image : {toolProgressFillImage.get(), toolSilhouetteBack.get()}) {
        // Either image may be absent; the other still gets its silhouette.
        if (!image || !PolishMachineL) continue;
        image->sprite = PolishMachineL->GetToolSihlouette(_toolId);
        if (image->sprite) image->SetNativeSize();
    }
    _toolProgress = offer.toolPercent;
    _toolFloatProgress = offer.toolPercent / 100.0f;
    _toolFloatPrevProgress = offer.toolPrevPercent / 100.0f;
    if (toolProgressText) toolProgressText->text = Percent(offer.toolPrevPercent);
    SetToolBar(_toolFloatPrevProgress);
    // With a decoration bar the tool bar waits for it to have grown first.
    if (offer.decorId != -1) {
        // Only the flag is delayed; the bar already stands at its earlier value. The test reads
        // offer.decorId because ShowDecorBar, which sets _decorId, has not run yet.
        Invoke([this] { _animateToolProgress = true; }, ToolAnimationDelay);
    } else {
        _animateToolProgress = true;
    }
}

void OrderCompletedPopup::ShowDecorBar(const UnlockOffer& offer) {
    _decorId = offer.decorId;
    // _decorProgress stays 0 on this path, so OnNextClick does not ask for the decoration popup.
    if (_decorId == -1) {
        SetActive(decorProgressSliderContent, false);
        if (toolSihloetteSlider) SetAnchored(&toolSihloetteSlider->gameObject(), {0, 0});
        SetAnchored(newToolCloud.get(), CentredCloudPosition);
        return;
    }
    const int done = offer.decorValues[Current], stretch = offer.decorValues[To];
    // An empty stretch gives a target of 0 instead of a division by zero.
    _decorFloatProgress = stretch > 0 ? static_cast<float>(done) / static_cast<float>(stretch) : 0;
    _decorFloatPrevProgress = offer.decorPrevFraction;
    if (decorProgressSlider) decorProgressSlider->SetValueWithoutNotify(_decorFloatPrevProgress);
    _decorProgress = offer.DecorPercent();
    DrawDecorLines(stretch);
    SetActive(decorProgressSliderContent, true);
    _animateDecorProgress = true;
}

void OrderCompletedPopup::DrawDecorLines(int stretch) {
    // A stretch of one order has no inner border, so it needs no divider.
    if (!decorLinePrefab || !decorLinesContainer || stretch <= 1) return;
    const auto* prefabRect = decorLinePrefab->GetComponent<ui::RectTransform>();
    const float y = prefabRect ? prefabRect->anchoredPosition.y : 0;
    for (int i = 1; i < stretch; ++i) {
        engine::GameObject& line = engine().Instantiate(*decorLinePrefab, decorLinesContainer.get());
        line.SetActive(true);
        // With a stretch of 3 the dividers stand at about 158.7 and 317.3 of the 476 units; the
        // height is taken from the prefab.
        SetAnchored(&line, {DecorBarLength / static_cast<float>(stretch) * static_cast<float>(i), y});
        _decorLines.push_back(&line);
    }
}

float OrderCompletedPopup::Step(float current, float target) const {
    // Also keeps the division below away from zero.
    if (target <= 0) return target;
    // t is the share of the remaining gap covered this frame, and it grows with time. At speed
    // 0.02 and target 0.5 it is 0.04 after one second and reaches 1 after 25, when the bar lands
    // exactly on its target. As each frame starts from the current value, the bar gets close well
    // before that.
    const float t = std::clamp((engine().time() - _startTime) * _sliderAnimSpeed / target, 0.0f, 1.0f);
    return current + (target - current) * t;
}

// The slider keeps the value; the silhouette (sized to its sprite, so not
// the slider's fill rect) fills up from the bottom with it.
void OrderCompletedPopup::SetToolBar(float value) {
    if (toolSihloetteSlider) toolSihloetteSlider->SetValueWithoutNotify(value);
    if (toolProgressFillImage) toolProgressFillImage->fillAmount = value;
}

void OrderCompletedPopup::Update() {
    if (_animateToolProgress && toolSihloetteSlider) {
        const float bar = Step(toolSihloetteSlider->value(), _toolFloatProgress);
        SetToolBar(bar);
        // Rounds up, but takes off a thousandth first so float noise does not add a percent: 33.2
        // shows 34%, while 33.0005 still shows 33%.
        if (toolProgressText) toolProgressText->text = Percent(static_cast<int>(std::ceil(bar * 100 - 1e-3f)));
    }
    if (_animateDecorProgress && decorProgressSlider)
        decorProgressSlider->SetValueWithoutNotify(Step(decorProgressSlider->value(), _decorFloatProgress));
}

void OrderCompletedPopup::OnNextClick() {
    if (_closed) return;
    // Set first, so a second click neither reports the events again nor opens another popup.
    _closed = true;
    StatisticJewelry::MainEvent(FinishEvent, 1);
    StatisticJewelry::IncreaseNewProgressStat(NewProgressFinishEvent, UserData::Instance().GetLevel());
    gameObject().SetActive(false);
    using Type = PopupsManager::PopupType;
    if (_toolProgress == 100) {
        // Assigned whether true or false, so a value from an earlier order cannot linger. With
        // both bars full only the tool popup opens here, and this flag makes it lead on to the
        // decoration popup.
        NewToolPopup::ShowNewDecorPopup = _decorProgress == 100;
        if (PopupsManager::Show(Type::NewTool)) return;
    } else if (_decorProgress == 100) {
        if (PopupsManager::Show(Type::NewDecor)) return;
    }
    // Reached when neither bar is full, or when Show returned false.
    PopupsManager::FinishChain(engine());
}
