// The rules of keys and chests as plain functions of their inputs: which
// levels have a key lying on the polishing table, how many coins a coin
// prize holds, and whether a chest holds coins or the main prize. The
// random draws come in as numbers 0..99, so callers and tests choose them.
#pragma once

namespace ChestRules {

constexpr int MaxKeys = 3;

enum class PrizeType { Coins = 0, Main = 1 };

// Coins for a draw r of 0..99: 50 (0..50), 100 (51..80), 200 (81..95),
// 500 (96..99). A draw outside 0..99 is clamped into it.
int CoinsForRoll(int roll);

// Whether a key lies in `level` for a player holding `keys` keys: never
// with three keys held, never in level 1, never when no main prize is left
// to win; otherwise in levels 2, 3 and 4 and in every even level from 6.
bool KeyLiesInLevel(int level, int keys, bool mainPrizeAvailable);

// What chest number `ordinal` (1 for the first opened in this showing of
// the popup) holds. Chests 1 to 3 hold coins; 4 to 6 hold the main prize
// when the draw `roll` (0..99) is at most 30; from 7 on the main prize.
// Once a popup has given its main prize (`mainAllowed` false) only coins.
PrizeType PrizeFor(int ordinal, bool mainAllowed, int roll);

}  // namespace ChestRules
