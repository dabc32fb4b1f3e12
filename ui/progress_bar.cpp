/*
 * Keeps a value between 0 and a maximum and shows it as a fill fraction and a label. Both direct
 * and smooth changes end in SetProgress, which is where the images and text are written; Init must
 * supply a positive maximum before anything is drawn.
 */
#include "ui/progress_bar.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace BaseModule {

namespace {

// The shortest decimal text that reads back as the same float.
std::string Number(float value) {
    char buffer[32];
    // to_chars writes no terminating zero, so the string is built from the end pointer it returns.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc{} ? std::string(buffer, end) : std::to_string(value);
}

}  // namespace

void ProgressBar::Init(float currentProgress, float maxProgress) {
    _maxProgress = maxProgress;
    SetProgress(currentProgress);
}

// The inner max keeps the bounds in order when the maximum is negative; the result is then 0.
float ProgressBar::Clamp(float value) const { return std::clamp(value, 0.0f, std::max(0.0f, _maxProgress)); }

void ProgressBar::SetProgress(float value) {
    _currProgress = Clamp(value);
    // Leaves before the division below; the stored value is already 0 by now, while bar and label
    // keep their last look.
    if (_maxProgress <= 0) {
        engine::LogWarning("Max progres must be greater than 0");
        return;
    }
    const float fill = _currProgress / _maxProgress;
    if (progressBar) progressBar->fillAmount = fill;
    if (!percent) return;
    percent->text = showPercent ? Number(fill * 100) + "%" : Number(_currProgress) + " / " + Number(_maxProgress);
}

int ProgressBar::ProgressPercent() const {
    if (_maxProgress <= 0) return 0;
    return static_cast<int>(_currProgress / _maxProgress * 100);
}

void ProgressBar::SetSprites(std::shared_ptr<engine::Sprite> backgroundSprite,
                             std::shared_ptr<engine::Sprite> progressSprite) {
    if (background) background->sprite = std::move(backgroundSprite);
    if (progressBar) progressBar->sprite = std::move(progressSprite);
}

void ProgressBar::UpdateProgress(float progress, bool smooth) {
    const float target = Clamp(progress);
    if (!smooth) {
        SetProgress(target);
        return;
    }
    StartCoroutine(SmoothUpdate(target));
}

engine::Routine ProgressBar::SmoothUpdate(float target) {
    // Holds the fractional position between frames, since _currProgress gets rounded values and
    // would lose small steps. From 0 to 1.5 in steps of 0.5 the bar shows 0, 1, 1.5, and
    // UpdateFinished follows on the next frame.
    float running = _currProgress;
    const bool up = target > running;
    while (true) {
        if (_currProgress == target) {
            UpdateFinished.Invoke();
            co_return;
        }
        const float step = engine().deltaTime() * UpdateSpeed;
        // min and max return the target itself on arrival, so the exact float comparisons in this
        // loop do come true.
        running = running < target ? std::min(running + step, target) : std::max(running - step, target);
        running = Clamp(running);
        // Whole numbers on the way (never past the target); the target
        // itself on arrival, so that a fractional target ends the update too.
        SetProgress(running == target ? target : up ? std::floor(running) : std::ceil(running));
        co_await engine::NextFrame{};
    }
}

}  // namespace BaseModule
