#include "player/utils.h"

#include <chrono>
#include <limits>

#include "platform/clock.h"

int Utils::GetUnixSeconds() {
    using namespace std::chrono;
    // duration_cast truncates toward zero: 1.9 s is 1, -1.9 s is -1.
    const long long seconds =
        duration_cast<std::chrono::seconds>(engine::Clock::NowUtc().time_since_epoch()).count();
    if (seconds > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (seconds < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(seconds);
}
