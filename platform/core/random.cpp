// Uniform draws from std::mt19937 with portable mappings.
#include "platform/random.h"

#include <cmath>

#include "platform/platform.h"

namespace engine {

Random& Random::Shared() { return Platform::Current().random; }

// An empty or reversed range returns minInclusive without drawing, so the sequence does not
// advance.
int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The 64-bit subtraction cannot overflow, even from INT_MIN to INT_MAX.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw;
    // For a span of 10 the limit is 4294967290, so the top six draws are thrown back; keeping them
    // would favour the remainders 0 to 5.
    do {
        draw = gen_();
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(draw % span));
}

// Both ends can occur: a draw of 0 gives 0 and the largest draw gives 1.
float Random::Value() { return static_cast<float>(static_cast<double>(gen_()) / 4294967295.0); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 p = InsideUnitSphere();
        // Points near the centre are redrawn because normalising them would divide by almost zero.
        if (p.SqrMagnitude() > 1e-6f) return p.Normalized();
    }
}

}  // namespace engine
