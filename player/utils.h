// Small helpers of the player data.
#pragma once

class Utils {
  public:
    // Whole seconds from 1970-01-01 00:00:00 UTC to now on the engine's wall
    // clock (engine::Clock::NowUtc), the fraction cut off. A time past the
    // 32-bit range (January 2038) reads as the largest int rather than
    // wrapping to a date before 1970.
    static int GetUnixSeconds();
};
