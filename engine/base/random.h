// The one seeded random source used by engine and game code, so that a run
// with the same seed and the same input repeats exactly.
#pragma once

#include <cstdint>

namespace wisp {

class Random {
public:
    /// The process-wide source.
    static Random& shared();

    void seed(uint64_t seed);
    /// The whole state: seeding with it continues the same sequence.
    uint64_t state() const { return state_; }
    /// Uniform 32 unsigned bits.
    uint32_t nextU32();
    /// Uniform signed 32-bit value (may be negative).
    int32_t nextI32() { return static_cast<int32_t>(nextU32()); }
    /// Uniform in [0, 1).
    float nextFloat();
    /// Uniform integer in [lo, hi] (inclusive); lo when hi < lo.
    int range(int lo, int hi);

private:
    uint64_t state_ = 0x853c49e6748fea9bULL;
};

}  // namespace wisp
