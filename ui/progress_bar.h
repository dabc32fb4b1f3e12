// ProgressBar: a filled bar with an optional label that can move smoothly to
// a new value. The label shows a percentage, or "value / maximum" with
// showPercent off. A smooth update steps through whole numbers and, when it
// arrives, sets the target itself (so a fractional target is reached too)
// and raises UpdateFinished once.
//
// Lifetimes: screen; running smooth updates stop with the bar.
#pragma once

#include <memory>

#include "platform/engine.h"
#include "platform/ui.h"

namespace BaseModule {

class ProgressBar : public engine::ComponentOf<ProgressBar> {
public:
    // ---- settings ----
    engine::Ref<ui::Image> background;
    engine::Ref<ui::Image> progressBar;  // drawn filled by the fraction
    engine::Ref<ui::Text> percent;       // optional
    bool showPercent = true;

    template <class V>
    void Fields(V& v) {
        v("background", background);
        v("progressBar", progressBar);
        v("percent", percent);
        v("showPercent", showPercent);
    }

    engine::Event<> UpdateFinished;
    float UpdateSpeed = 10;  // units per second of a smooth update

    void Init(float currentProgress, float maxProgress);
    float Progress() const { return _currProgress; }
    // Clamped to 0 .. maximum; a maximum of 0 or less is refused with a warning.
    void SetProgress(float value);
    int ProgressPercent() const;
    bool IsFinished() const { return _currProgress == _maxProgress; }
    float MaxProgress() const { return _maxProgress; }
    void SetSprites(std::shared_ptr<engine::Sprite> backgroundSprite, std::shared_ptr<engine::Sprite> progressSprite);
    void UpdateProgress(float progress, bool smooth);
    void IncrementProgress(float increment, bool smooth) { UpdateProgress(_currProgress + increment, smooth); }

private:
    float Clamp(float value) const;
    engine::Routine SmoothUpdate(float target);

    float _currProgress = 0;
    float _maxProgress = 0;
};

}  // namespace BaseModule
