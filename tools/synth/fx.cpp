/*
 * Renders swept tones and filtered noise bursts one sample at a time and adds them into the
 * caller's Sound, so repeated calls layer. Both generators take pitch or filter frequency from
 * sweep and loudness from shapeEnv, then apply optional tremolo, amplitude and pan.
 */
#include "fx.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {
// The squared release drops quickly, then eases out: halfway through it the gain is 0.25. The
// strict comparison with attack means an attack of 0 never divides.
double shapeEnv(double t, double dur, double attack, double release) {
    if (t < 0 || t >= dur) return 0.0;
    if (release <= 0) return percEnv(t, attack, dur);
    if (t < attack) return t / attack;
    const double relStart = dur - release;
    if (t < relStart) return 1.0;
    const double u = (t - relStart) / release;
    return (1.0 - u) * (1.0 - u);
}

// Equal steps of progress give equal pitch ratios: 440 to 880 at u = 0.5 gives about 622 with bend
// 1, 523 with bend 2.
double sweep(double f0, double f1, double bend, double u) {
    if (f1 <= 0 || f1 == f0) return f0;
    return f0 * std::pow(f1 / f0, std::pow(std::clamp(u, 0.0, 1.0), bend));
}
}  // namespace

void tone(Sound& s, const Tone& p, Rng* rng) {
    Osc osc(p.wave, p.duty);
    Biquad lp;
    if (p.lowPass > 0) lp.set(Biquad::Kind::LowPass, p.lowPass, 0.707);
    const size_t start = static_cast<size_t>(std::lround(p.at * kRate));
    const size_t total = static_cast<size_t>(std::lround(p.dur * kRate));
    for (size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double hz = sweep(p.f0, p.f1, p.bend, t / p.dur);
        if (p.vibSt != 0) hz *= std::pow(2.0, p.vibSt * std::sin(2 * kPi * p.vibHz * t) / 12.0);
        double v = osc.next(hz, rng);
        if (p.lowPass > 0) v = lp.process(static_cast<float>(v));
        double e = shapeEnv(t, p.dur, p.attack, p.release);
        if (p.tremDepth > 0) e *= 1.0 - p.tremDepth * 0.5 * (1.0 + std::sin(2 * kPi * p.tremHz * t));
        s.add(start + i, static_cast<float>(v * e * p.amp), p.pan);
    }
}

void noise(Sound& s, const NoiseBurst& p, Rng& rng) {
    Biquad f;
    const size_t start = static_cast<size_t>(std::lround(p.at * kRate));
    const size_t total = static_cast<size_t>(std::lround(p.dur * kRate));
    for (size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Coefficients are refreshed every 16 frames to save work; frame 0 qualifies, so the
        // filter is set before its first sample.
        if (i % 16 == 0) f.set(p.kind, sweep(p.f0, p.f1, 1.0, t / p.dur), p.q);
        double e = shapeEnv(t, p.dur, p.attack, p.release);
        if (p.tremDepth > 0) e *= 1.0 - p.tremDepth * 0.5 * (1.0 + std::sin(2 * kPi * p.tremHz * t));
        s.add(start + i, static_cast<float>(f.process(rng.noise()) * e * p.amp), p.pan);
    }
}

}  // namespace synth
