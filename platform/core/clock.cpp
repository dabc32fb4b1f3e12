// The wall clock, with a fixed mode for tests.
#include "platform/clock.h"

#include <ctime>

#include "platform/platform.h"

namespace engine {
namespace {

// The offset depends on the moment asked about, since daylight saving changes it over the year. It
// counts seconds east of UTC, so UTC+1 gives 3600.
std::chrono::seconds SystemOffset(WallClock::TimePoint at) {
    std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

WallClock& Current() { return Platform::Current().clock; }

}  // namespace

WallClock::TimePoint WallClock::NowUtc() const {
    // A fixed clock stands still until Advance moves it; the system clock runs on with shift_
    // added.
    return fixed_ ? fixedUtc_ : std::chrono::system_clock::now() + shift_;
}

std::chrono::seconds WallClock::LocalOffset() const { return fixed_ ? fixedOffset_ : SystemOffset(NowUtc()); }

// The offset is added into the time point itself, so the result is meant for reading calendar
// fields and must not be compared with UTC times.
WallClock::TimePoint WallClock::NowLocal() const { return NowUtc() + LocalOffset(); }

void WallClock::SetFixed(TimePoint utc, std::chrono::seconds localOffset) {
    fixed_ = true;
    fixedUtc_ = utc;
    fixedOffset_ = localOffset;
}

// Moves whichever clock is active, so time added in fixed mode does not touch shift_. Fractions
// count, and a negative value goes back.
void WallClock::Advance(double seconds) {
    auto d = std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
    if (fixed_) fixedUtc_ += d;
    else shift_ += d;
}

Clock::TimePoint Clock::NowUtc() { return Current().NowUtc(); }
std::chrono::seconds Clock::LocalOffset() { return Current().LocalOffset(); }
Clock::TimePoint Clock::NowLocal() { return Current().NowLocal(); }
void Clock::SetFixed(TimePoint utc, std::chrono::seconds localOffset) { Current().SetFixed(utc, localOffset); }
void Clock::Advance(double seconds) { Current().Advance(seconds); }
void Clock::UseSystem() { Current().UseSystem(); }
bool Clock::IsFixed() { return Current().IsFixed(); }

}  // namespace engine
