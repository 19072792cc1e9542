/*
 * Keeps one shared 128-bit generator state that each draw steps once. The helpers shape the 32-bit
 * result into floats and ints, so the same seed and the same calls give the same values.
 */
#include "engine/Random.h"

namespace engine {
namespace {

// xoshiro128** state: small, fast and the same on every platform, unlike std:: distributions.
std::uint32_t g_state[4] = { 0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u };

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint32_t Next()
{
    const std::uint32_t result = Rotl(g_state[1] * 5, 7) * 9;
    const std::uint32_t t = g_state[1] << 9;
    g_state[2] ^= g_state[0];
    g_state[3] ^= g_state[1];
    g_state[1] ^= g_state[2];
    g_state[0] ^= g_state[3];
    g_state[2] ^= t;
    g_state[3] = Rotl(g_state[3], 11);
    return result;
}

} // namespace

void Random::Seed(std::uint64_t seed)
{
    // splitmix64 spreads any seed, 0 included, over the whole state.
    for (auto& word : g_state) {
        seed += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        word = static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
    }
}

// The top 24 bits fit a float exactly, and dividing by 2^24 - 1 lets the largest draw give exactly
// 1.
float Random::Value() { return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1); }

int Random::Range(int minInclusive, int maxExclusive)
{
    // An empty range takes no draw, so the sequence does not advance.
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // Scales the draw into the span: for 0 to 10, a draw of 0x80000000 gives 5. 64 bits hold even
    // the span from INT_MIN to INT_MAX.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>((static_cast<std::uint64_t>(Next()) * span) >> 32));
}

float Random::Range(float minInclusive, float maxInclusive)
{
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

} // namespace engine
