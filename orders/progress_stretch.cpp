/*
 * Measures progress in a stretch as the current level minus the level where the stretch began.
 * Read fetches the stored values and passes them to Count, which holds the arithmetic; StartNext
 * moves the stored starting point.
 */
#include "orders/progress_stretch.h"

#include <algorithm>

#include "platform/log.h"
#include "player/saturating.h"
#include "player/storage.h"
#include "player/user_data.h"

ProgressStretch ProgressStretch::Count(std::span<const int> table, int capIndex, int since, int progressLevel) {
    ProgressStretch s;
    if (table.empty()) return s;
    const int last = static_cast<int>(table.size()) - 1;
    // With the table {2, 3}, index 5 gives length 3 and index -1 gives length 2.
    const int index = std::clamp(capIndex, 0, last);
    s.from = since;
    s.to = table[static_cast<std::size_t>(index)];
    // From start 0, level 3 counts 3 - 0 - 1 = 2; from start 3, level 5 also counts 2.
    s.current = SaturatingSub(SaturatingSub(progressLevel, since), since == 0 ? 1 : 0);
    return s;
}

ProgressStretch ProgressStretch::Read(std::span<const int> table, const std::string& capIndexKey,
                                      const std::string& sinceKey) {
    const int capIndex = Storage::GetInt(capIndexKey, 0);
    if (capIndex < 0)
        engine::LogError("ProgressStretch: \"" + capIndexKey + "\" holds " + std::to_string(capIndex) +
                         "; the first stretch length is used");
    return Count(table, capIndex, Storage::GetInt(sinceKey, 0), UserData::Instance().ProgressLevel());
}

void ProgressStretch::StartNext(std::span<const int> table, const std::string& capIndexKey,
                                const std::string& sinceKey) {
    const int capIndex = Storage::GetInt(capIndexKey, 0);
    const int next = SaturatingIncrement(capIndex);
    if (next < static_cast<int>(table.size())) Storage::SetInt(capIndexKey, next);
    // Written even when the index stays on the last entry, so the count restarts there too.
    Storage::SetInt(sinceKey, UserData::Instance().ProgressLevel());
}
