/*
 * Maps each draw, level or ordinal to its result through ordered threshold tests, with no stored
 * state.
 */
#include "orders/chest_rules.h"

#include <algorithm>

namespace ChestRules {

int CoinsForRoll(int roll) {
    roll = std::clamp(roll, 0, 99);
    if (roll <= 50) return 50;
    if (roll <= 80) return 100;
    if (roll <= 95) return 200;
    return 500;
}

bool KeyLiesInLevel(int level, int keys, bool mainPrizeAvailable) {
    if (keys >= MaxKeys || level <= 1 || !mainPrizeAvailable) return false;
    if (level <= 4) return true;
    return level % 2 == 0;
}

PrizeType PrizeFor(int ordinal, bool mainAllowed, int roll) {
    // Tested first, so even chest 7 gives coins once the main prize is gone.
    if (!mainAllowed || ordinal <= 3) return PrizeType::Coins;
    if (ordinal <= 6) return roll <= 30 ? PrizeType::Main : PrizeType::Coins;
    return PrizeType::Main;
}

}  // namespace ChestRules
