#pragma once

#include <cstdint>

namespace engine {

// The one source of randomness, seedable so that a headless run is repeatable.
class Random {
public:
    static void Seed(std::uint64_t seed);
    // A float from 0 (included) to 1 (included), like the engine's Random.value.
    static float Value();
    // An int from min (included) to max (excluded); min when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    // A float from min to max, both included.
    static float Range(float minInclusive, float maxInclusive);
};

} // namespace engine
