// Arithmetic on stored counters. A stored int may hold anything (an old or
// edited store), so a counter at the int limit stays there instead of
// overflowing into the opposite sign.
#pragma once

#include <climits>

inline int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

inline int SaturatingSub(int a, int b) {
    const long long difference = static_cast<long long>(a) - b;
    if (difference > INT_MAX) return INT_MAX;
    if (difference < INT_MIN) return INT_MIN;
    return static_cast<int>(difference);
}

// The next value of a counter: one more, or INT_MAX once it is reached.
inline int SaturatingIncrement(int counter) { return SaturatingAdd(counter, 1); }
