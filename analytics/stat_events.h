// Names of the progress events. "{0}" and "{1}" are filled with numbers by
// the senders (StatisticJewelry::ProgressLoadLevel and ProgressFinishLevel).
#pragma once

namespace Statistics {

struct StatEvents {
    static constexpr const char* ProgressGroup = "progress";
    static constexpr const char* ProgressLoadLevel = "progress_load_level";
    static constexpr const char* ProgressLoadLevelNumber = "progress_load_level_{0}";
    static constexpr const char* ProgressLevelPassed = "progress_level_passed";
    static constexpr const char* ProgressLevelPassedNumber = "progress_level_passed_{0}";
    static constexpr const char* ProgressLevelPassedWithStars = "progress_level_passed_stars_{0}";
    static constexpr const char* ProgressLevelPassedNumberWithStars = "progress_level_passed_{0}_stars_{1}";
    static constexpr const char* ProgressLevelFailed = "progress_level_failed_{0}";
};

}  // namespace Statistics
