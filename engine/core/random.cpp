#include "engine/core/random.h"

namespace eng {

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Our own mapping, not std::uniform_int_distribution: that one differs between C++
    // libraries, and a seed must replay the same on every platform the game builds for.
    // Rejecting the top few values keeps every result equally likely.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t x = rng_();
    while (x >= limit) x = rng_();
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(x % span));
}

float Random::Range(float min, float maxInclusive) {
    if (maxInclusive <= min) return min;
    // 24 random bits spread over [0, 1] with both ends reachable.
    uint64_t bits = rng_() >> 40;
    float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return min + (maxInclusive - min) * t;
}

}  // namespace eng
