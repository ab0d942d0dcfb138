/*
 * Produces repeatable pseudo-random numbers from one 64-bit state that each nextU32 call advances,
 * so the order and number of draws decide every later result.
 */
#include "base/random.h"

namespace wisp {

Random& Random::shared() {
    static Random r;
    return r;
}

void Random::seed(uint64_t seed) { state_ = seed; }

// splitmix64: tiny, fast, and good enough for gameplay draws.
uint32_t Random::nextU32() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

float Random::nextFloat() { return static_cast<float>(nextU32() >> 8) * (1.0f / 16777216.0f); }

int Random::range(int lo, int hi) {
    // Returns without a draw, so the sequence does not move.
    if (hi <= lo) return lo;
    // Widened because the full int range has 2^32 values.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    return static_cast<int>(lo + static_cast<int64_t>(nextU32() % span));
}

}  // namespace wisp
