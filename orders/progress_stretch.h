// ProgressStretch: how far the player is through the current stretch of
// orders toward the next unlock. The tool and the decoration progress count
// the same way, each with its own table of stretch lengths and its own two
// preference keys; nothing is cached, every count reads the store and the
// player record again.
#pragma once

#include <span>
#include <string>

struct ProgressStretch {
    int from = 0;     // progress level at which the stretch began (0: never)
    int current = 0;  // orders counted in the stretch
    int to = 1;       // orders the stretch needs

    // The stretch of `table` (the last entry repeats for ever) whose cap
    // index and start level are stored under `capIndexKey` and `sinceKey`,
    // counted up to UserData::ProgressLevel(). The very first stretch (start
    // level 0) counts from progress level 1, a new player's value.
    static ProgressStretch Read(std::span<const int> table, const std::string& capIndexKey,
                                const std::string& sinceKey);
    // The counting rule on its own, for a cap index and levels already read.
    static ProgressStretch Count(std::span<const int> table, int capIndex, int since, int progressLevel);

    // Ends the stretch: the cap index moves on unless it is on the table's
    // last entry, and the next stretch begins at the current progress level.
    static void StartNext(std::span<const int> table, const std::string& capIndexKey, const std::string& sinceKey);
};
