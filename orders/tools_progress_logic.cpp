#include "orders/tools_progress_logic.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "orders/progress_stretch.h"

namespace {

ProgressStretch ToolStretch() {
    return ProgressStretch::Read(ToolsProgressLogic::LevelsNeedToGetNewTool, ToolsProgressLogic::CapIndexKey,
                                 ToolsProgressLogic::SinceKey);
}

}  // namespace

int ToolsProgressLogic::GetProgress() const {
    const ProgressStretch s = ToolStretch();
    const float percent = std::ceil(static_cast<float>(s.current) * 100.0f / static_cast<float>(s.to));
    return std::clamp(static_cast<int>(percent), 0, 100);
}

int ToolsProgressLogic::GetPrevProgress() const {
    const ProgressStretch s = ToolStretch();
    if (s.current < 1) return 0;
    // In long long: a damaged stored level may put `current` near INT_MAX.
    // Past a stretch not yet ended the value goes on above 100, as the bar's
    // animation expects.
    const long long percent = (static_cast<long long>(s.current) - 1) * 100 / s.to;
    return static_cast<int>(std::min<long long>(percent, INT_MAX));
}

void ToolsProgressLogic::IncreaseIndices() {
    ProgressStretch::StartNext(LevelsNeedToGetNewTool, CapIndexKey, SinceKey);
}
