// Uniform random numbers from a seedable Mersenne Twister. The game uses the
// installed platform's generator (Random::Shared()); the runner seeds it at start,
// tests seed it for repeatable draws. The same seed gives the same draws on
// every platform (no std distributions involved).
#pragma once

#include <cstdint>
#include <random>

#include "platform/math.h"

namespace engine {

class Random {
public:
    static constexpr std::uint32_t kDefaultSeed = 5489u;

    explicit Random(std::uint32_t seed = kDefaultSeed) : gen_(seed) {}

    // The installed platform's generator (platform/platform.h).
    static Random& Shared();

    void Seed(std::uint32_t seed) { gen_.seed(seed); }

    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive] (either order).
    float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1], both ends included.
    float Value();

    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();

private:
    std::mt19937 gen_;
};

}  // namespace engine
