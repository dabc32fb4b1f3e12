// The polishing progress rules as plain functions.
#pragma once

namespace polishing {

// Percent of the mask's pixels cleaned, by integer division (0 for an empty
// mask).
inline int CleanPercent(long long pixelsCleaned, long long maskPixels) {
    return maskPixels > 0 ? static_cast<int>(pixelsCleaned * 100 / maskPixels) : 0;
}

// The progress bar's value before clamping: the cleaned percent over the
// stone's reference clean percent (a stone with 80 is full at 80 %).
inline float ProgressValue(int percent, float referenceCleanPercent) {
    return static_cast<float>(percent) / referenceCleanPercent;
}

// Whether the next button shows at progress `value` (0..1): at `nextPercent`
// percent of the bar, and always at a full bar. The small allowance keeps a
// value such as 56 / 80 (0.7 in floating point) from falling just short of 70.
inline bool ReachesNext(float value, int nextPercent) {
    const float percent = value * 100.0f;
    return percent + 1e-3f >= static_cast<float>(nextPercent) || static_cast<int>(percent + 1e-3f) == 100;
}

}  // namespace polishing
