// Shapes for sound effects: a swept tone and a filtered noise burst, each
// with a short attack and either a percussive fall or a held level with a
// release. Effects are built by layering a few of them.
#pragma once

#include "dsp.h"

namespace synth {

struct Tone {
    Wave wave = Wave::Sine;
    double duty = 0.5;
    double at = 0;      // start, seconds
    double dur = 0.2;   // length, seconds
    double f0 = 440;    // start frequency
    double f1 = 0;      // end frequency (0: same as f0); the sweep is exponential
    double bend = 1.0;  // sweep progress is (t/dur)^bend: < 1 moves early, > 1 late
    double amp = 0.5;
    double attack = 0.003;
    double release = 0;  // 0: percussive fall over the whole length; else hold, then release this long
    double vibHz = 0, vibSt = 0;  // vibrato rate and depth in semitones
    double tremHz = 0, tremDepth = 0;
    double lowPass = 0;  // Hz, 0 = none
    float pan = 0;
};

struct NoiseBurst {
    double at = 0, dur = 0.2, amp = 0.5, attack = 0.002, release = 0;
    Biquad::Kind kind = Biquad::Kind::BandPass;
    double f0 = 1000, f1 = 0, q = 1.0;  // filter centre sweeps from f0 to f1
    double tremHz = 0, tremDepth = 0;
    float pan = 0;
};

void tone(Sound& s, const Tone& t, Rng* rng = nullptr);
void noise(Sound& s, const NoiseBurst& n, Rng& rng);

}  // namespace synth
