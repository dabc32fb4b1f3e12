// The wall clock: UTC and local time. Game logic measures
// durations with engine time; the wall clock is for calendar facts (daily
// rewards, notification times). Tests fix it and move it by hand.
#pragma once

#include <chrono>

namespace engine {

// One wall clock: the system's, or one fixed by a test. The platform holds
// the process's clock (platform/platform.h); Clock reaches it.
class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    TimePoint NowUtc() const;
    TimePoint NowLocal() const;
    std::chrono::seconds LocalOffset() const;
    void SetFixed(TimePoint utc, std::chrono::seconds localOffset = std::chrono::seconds(0));
    void Advance(double seconds);
    void UseSystem() { *this = WallClock{}; }
    bool IsFixed() const { return fixed_; }

private:
    bool fixed_ = false;
    TimePoint fixedUtc_{};
    std::chrono::seconds fixedOffset_{0};
    std::chrono::system_clock::duration shift_{0};  // Advance on the system clock
};

// The installed platform's clock.
class Clock {
public:
    using TimePoint = WallClock::TimePoint;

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
