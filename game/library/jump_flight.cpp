#include "library/jump_flight.h"

namespace jump_flight {

float heroMass() {
    // The physics world's own pi, so that the mass matches the body's to the last bit.
    constexpr float kPi = 3.14159265359f;
    return kHeroDensity * kPi * kHeroRadius * kHeroRadius;
}

float travel(float launch) {
    if (!(launch > 0)) return 0;
    // The solver's order for a lone body: damp the velocity, then move by it; the landing check
    // follows the step. The speed shrinks by a fixed factor a step, so this ends.
    float v = kImpulsePerMetre * launch * (1.0f / heroMass());
    float x = 0;
    do {
        v *= 1.0f / (1.0f + kStep * kHeroDamping);
        x += kStep * v;
    } while (v > kLandingSpeed);
    return x;
}

}  // namespace jump_flight
