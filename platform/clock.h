// The wall clock, process-wide: UTC and local time. Game logic measures
// durations with engine time; the wall clock is for calendar facts (daily
// rewards, notification times). Tests fix it and move it by hand.
#pragma once

#include <chrono>

namespace engine {

class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint NowUtc();
    // The local wall-clock reading expressed on the same scale: NowUtc() plus
    // the local offset from UTC (like a "local" date-time value).
    static TimePoint NowLocal();
    static std::chrono::seconds LocalOffset();

    // Fixes the clock at `utc` with the given local offset; it then moves only
    // through Advance. UseSystem returns to the system clock and time zone.
    static void SetFixed(TimePoint utc, std::chrono::seconds localOffset = std::chrono::seconds(0));
    // Moves the clock forward (negative: back). With the system clock, shifts it.
    static void Advance(double seconds);
    static void UseSystem();
    static bool IsFixed();
};

}  // namespace engine
