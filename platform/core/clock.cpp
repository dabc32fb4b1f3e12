// Process-wide wall clock with a fixed mode for tests.
#include "platform/clock.h"

#include <ctime>

namespace engine {
namespace {

struct ClockState {
    bool fixed = false;
    Clock::TimePoint fixedUtc{};
    std::chrono::seconds fixedOffset{0};
    std::chrono::system_clock::duration shift{0};  // Advance on the system clock
};

ClockState& State() {
    static ClockState state;
    return state;
}

std::chrono::seconds SystemOffset(Clock::TimePoint at) {
    std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace

Clock::TimePoint Clock::NowUtc() {
    const ClockState& s = State();
    return s.fixed ? s.fixedUtc : std::chrono::system_clock::now() + s.shift;
}

std::chrono::seconds Clock::LocalOffset() {
    const ClockState& s = State();
    return s.fixed ? s.fixedOffset : SystemOffset(NowUtc());
}

Clock::TimePoint Clock::NowLocal() { return NowUtc() + LocalOffset(); }

void Clock::SetFixed(TimePoint utc, std::chrono::seconds localOffset) {
    ClockState& s = State();
    s.fixed = true;
    s.fixedUtc = utc;
    s.fixedOffset = localOffset;
}

void Clock::Advance(double seconds) {
    ClockState& s = State();
    auto d = std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
    if (s.fixed) s.fixedUtc += d;
    else s.shift += d;
}

void Clock::UseSystem() { State() = ClockState{}; }

bool Clock::IsFixed() { return State().fixed; }

}  // namespace engine
