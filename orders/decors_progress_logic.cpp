/*
 * Turns the saved stretch into the decoration bar's numbers. The bar queries go through
 * DecorStretch, which reads the stretch anew, so nothing is cached between calls.
 */
#include "orders/decors_progress_logic.h"

#include <algorithm>

#include "orders/decors_configs.h"
#include "orders/progress_stretch.h"
#include "orders/user_decors.h"

namespace {

ProgressStretch DecorStretch() {
    return ProgressStretch::Read(DecorsProgressLogic::LevelsNeedToGetNewDecor, DecorsProgressLogic::CapIndexKey,
                                 DecorsProgressLogic::SinceKey);
}

}  // namespace

std::array<int, 2> DecorsProgressLogic::GetValues() const {
    const ProgressStretch s = DecorStretch();
    return {std::clamp(s.current, 0, s.to), s.to};
}

float DecorsProgressLogic::GetPrevProgress() const {
    const ProgressStretch s = DecorStretch();
    // With s.to at 3, a current of 2 gives 1/3 and a current of 5 gives 4/3; below 1 it is 0, not
    // negative.
    return s.current < 1 ? 0.0f : (static_cast<float>(s.current) - 1.0f) / static_cast<float>(s.to);
}

bool DecorsProgressLogic::IsFull() const {
    const std::array<int, 2> values = GetValues();
    return values[Current] == values[To];
}

void DecorsProgressLogic::IncreaseIndices() {
    ProgressStretch::StartNext(LevelsNeedToGetNewDecor, CapIndexKey, SinceKey);
}

bool DecorsProgressLogic::IsEnabled() const {
    // Compares counts, not ids, so it relies on the unlocked list holding each catalogue id once.
    return DecorsConfigs::GetAllIds().size() != UserDecors::Instance().GetUnlockedDecors().size();
}
