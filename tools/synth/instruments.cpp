/*
 * Synthesises pitched instruments and drums by adding samples into a shared Sound, so overlapping
 * notes mix. Each voice turns its start time and length into frames, builds its oscillators and
 * filters afresh, then shapes a raw signal with an envelope, velocity and pan. Pitched voices read
 * a Note, while drums take a start time and velocity directly. Voices with noise draw from the
 * caller's Rng and advance it, so the order of calls affects the noise that later ones get.
 */
#include "instruments.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {
// Times at or below zero map to frame 0, since a negative value cast to size_t would become a huge
// index. It serves for both positions and lengths.
size_t frameAt(double t) { return t <= 0 ? 0 : static_cast<size_t>(std::lround(t * kRate)); }

// Vibrato in semitones that fades in after a short delay, as a player would.
double vibrato(double t, double rate, double depth, double delay) {
    if (t < delay) return 0.0;
    // Depth grows linearly over 0.2 s once the delay has passed; with a delay of 0.18 s the full
    // swing is reached at 0.38 s.
    const double fade = std::min(1.0, (t - delay) / 0.2);
    return depth * fade * std::sin(2 * kPi * rate * t);
}
// Converts a semitone offset to a frequency ratio: 12 gives 2, 0 gives 1, -12 gives 0.5.
double semis(double st) { return std::pow(2.0, st / 12.0); }
}  // namespace

// The delay line's length sets the pitch, rounded to whole frames, and must hold at least two
// samples so that each has a distinct neighbour to average with. The note's frequency must be
// above zero because it divides the rate.
void pluck(Sound& s, const Note& n, float pan, Rng& rng, double brightness, double ring) {
    // Karplus-Strong: a noise burst circulating in a delay the length of one period.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(std::lround(kRate / n.hz)));
    std::vector<float> line(period);
    // The pick's noise, softened so the attack does not hiss.
    Biquad shape;
    shape.set(Biquad::Kind::LowPass, 600 + 6000 * brightness, 0.7);
    // Runs the filter in before its output is kept, so the line isn't filled with the start-up
    // from silence.
    for (int warm = 0; warm < 64; ++warm) shape.process(rng.noise());
    for (auto& v : line) v = 1.6f * shape.process(rng.noise());
    const double len = n.dur + 1.2 * ring;
    const size_t total = frameAt(len);
    // Loss per pass chosen so the string falls ~60 dB over its ring time.
    const double passes = (1.2 * ring + n.dur) * n.hz;
    // 0.001 is -60 dB, spread evenly over the passes. At 220 Hz with dur 0.5 and ring 1 there are
    // 374 passes, giving a loss of about 0.982 each. The floor of one pass keeps the exponent
    // finite for very short notes.
    const float loss = static_cast<float>(std::pow(0.001, 1.0 / std::max(1.0, passes)));
    const size_t start = frameAt(n.start);
    const size_t release = frameAt(n.dur);
    size_t pos = 0;
    for (size_t i = 0; i < total; ++i) {
        const size_t nx = (pos + 1) % period;
        const float out = line[pos];
        // Averaging with the next sample dulls the tone a little on each pass, so high harmonics
        // die before low ones. The old value has to be read into out before this overwrites it.
        line[pos] = 0.5f * (line[pos] + line[nx]) * loss;
        pos = nx;
        double damp = 1.0;
        if (i > release)
            damp = std::exp(-static_cast<double>(i - release) / (0.08 * kRate));  // finger stops the string
        // Fades the last 256 frames linearly so the cut-off doesn't click. The test adds 256 to i
        // instead of subtracting it from total, which would wrap around for sounds shorter than
        // that.
        const double fadeEnd = i + 256 > total ? static_cast<double>(total - i) / 256.0 : 1.0;
        const double onset =
            i < 64 ? static_cast<double>(i) / 64.0 : 1.0;  // no click as the string is struck
        s.add(start + i, static_cast<float>(out * n.vel * 0.6 * damp * fadeEnd * onset), pan);
    }
}

void marimba(Sound& s, const Note& n, float pan) {
    // Higher notes ring for less time: 1.1 s at 220 Hz and below, 0.65 s at 440 Hz. The note's own
    // duration plays no part.
    const double len = 0.2 + 0.9 * std::min(1.0, 220.0 / n.hz);
    const size_t start = frameAt(n.start), total = frameAt(len);
    const double partial[] = {1.0, 3.99, 10.65};
    const double amp[] = {1.0, 0.35, 0.08};
    const double decay[] = {1.0, 0.35, 0.12};
    for (size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (int k = 0; k < 3; ++k) {
            // Partials close to half the sample rate are dropped, as beyond it they would fold
            // back to unrelated pitches.
            if (n.hz * partial[k] > kRate * 0.45) continue;
            v += amp[k] * percEnv(t, 0.002, len * decay[k]) * std::sin(2 * kPi * n.hz * partial[k] * t);
        }
        s.add(start + i, static_cast<float>(v * n.vel * 0.5), pan);
    }
}

void bell(Sound& s, const Note& n, float pan, double ring) {
    // The ring is added to the written duration and the decay factors scale the sum. With dur 0.5
    // and ring 1.5 the lowest partial gets 2 s, the highest only 0.24 s, so the bright strike
    // fades into a purer hum.
    const double len = n.dur + ring;
    const size_t start = frameAt(n.start), total = frameAt(len);
    const double partial[] = {1.0, 2.0, 2.76, 5.4, 8.93};
    const double amp[] = {1.0, 0.3, 0.35, 0.15, 0.07};
    const double decay[] = {1.0, 0.7, 0.45, 0.25, 0.12};
    for (size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (int k = 0; k < 5; ++k) {
            if (n.hz * partial[k] > kRate * 0.45) continue;
            v += amp[k] * percEnv(t, 0.001, len * decay[k]) * std::sin(2 * kPi * n.hz * partial[k] * t);
        }
        s.add(start + i, static_cast<float>(v * n.vel * 0.4), pan);
    }
}

void lead(Sound& s, const Note& n, float pan, double cutoff, double duty) {
    Adsr env{0.012, 0.12, 0.65, 0.09};
    Osc sq(Wave::Square, duty), tri(Wave::Triangle);
    Biquad lp;
    // The cutoff follows the note up to the caller's limit, so low notes stay mellow: 200 Hz is
    // never opened past 1200 Hz.
    lp.set(Biquad::Kind::LowPass, std::min(cutoff, n.hz * 6), 0.8);
    // The envelope supplies the total length for a held time of n.dur, so its tail is rendered
    // past the written end of the note.
    const size_t start = frameAt(n.start), total = frameAt(env.length(n.dur));
    for (size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = n.hz * semis(vibrato(t, 5.5, 0.18, 0.18));
        const double v = 0.45 * sq.next(hz) + 0.55 * tri.next(hz);
        s.add(start + i,
              static_cast<float>(lp.process(static_cast<float>(v)) * env.at(t, n.dur) * n.vel * 0.35), pan);
    }
}

void flute(Sound& s, const Note& n, float pan, Rng& rng) {
    Adsr env{0.06, 0.1, 0.8, 0.14};
    Osc o1, o2, o3;
    Biquad breath;
    // The breath noise is centred an octave above the note, so it moves with the pitch and blends
    // in.
    breath.set(Biquad::Kind::BandPass, n.hz * 2, 1.5);
    const size_t start = frameAt(n.start), total = frameAt(env.length(n.dur));
    for (size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = n.hz * semis(vibrato(t, 5.0, 0.22, 0.2));
        // Three oscillators are needed because each keeps its own phase; they all follow the same
        // vibrato, which keeps the harmonics in tune.
        double v = o1.next(hz) + 0.18 * o2.next(hz * 2) + 0.06 * o3.next(hz * 3);
        v += 0.35 * breath.process(rng.noise());
        s.add(start + i, static_cast<float>(v * env.at(t, n.dur) * n.vel * 0.3), pan);
    }
}

void pad(Sound& s, const Note& n, float pan, double cutoff, double attack) {
    Adsr env{attack, 0.5, 0.8, 0.9};
    Osc a(Wave::Saw), b(Wave::Saw), c(Wave::Saw);
    // Staggered starting phases keep the three saws from beginning in step and piling up into one
    // sharp edge.
    a.setPhase(0.13), b.setPhase(0.57), c.setPhase(0.81);
    Biquad lp;
    lp.set(Biquad::Kind::LowPass, cutoff, 0.7);
    const size_t start = frameAt(n.start), total = frameAt(env.length(n.dur));
    for (size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Slight detuning makes the sum shimmer: at 440 Hz the outer voices lie about 1.8 Hz
        // either side, so neighbours beat at that rate.
        const double v = a.next(n.hz * 0.996) + b.next(n.hz) + c.next(n.hz * 1.004);
        s.add(start + i,
              static_cast<float>(lp.process(static_cast<float>(v)) * env.at(t, n.dur) * n.vel * 0.09), pan);
    }
}

void bass(Sound& s, const Note& n, float pan, double cutoff) {
    Adsr env{0.006, 0.18, 0.6, 0.07};
    Osc tri(Wave::Triangle), saw(Wave::Saw), sub;
    Biquad lp;
    const size_t start = frameAt(n.start), total = frameAt(env.length(n.dur));
    for (size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The filter opens at twice the cutoff and settles towards 0.6 of it, passing about 1.1
        // after 80 ms, which gives the note its pluck. Updating every 32 frames saves work, and
        // frame 0 sets it before use.
        if (i % 32 == 0) lp.set(Biquad::Kind::LowPass, cutoff * (0.6 + 1.4 * std::exp(-t / 0.08)), 0.9);
        const double v = 0.6 * tri.next(n.hz) + 0.3 * saw.next(n.hz) + 0.4 * sub.next(n.hz);
        s.add(start + i,
              static_cast<float>(lp.process(static_cast<float>(v)) * env.at(t, n.dur) * n.vel * 0.45), pan);
    }
}

void brass(Sound& s, const Note& n, float pan, double bright) {
    Adsr env{0.03, 0.2, 0.75, 0.12};
    Osc a(Wave::Saw), b(Wave::Saw);
    b.setPhase(0.4);
    Biquad lp;
    const size_t start = frameAt(n.start), total = frameAt(env.length(n.dur));
    for (size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double e = env.at(t, n.dur);
        // Brightness tracks loudness: with bright at 1 the cutoff is 1.5 times the note at silence
        // and 6.5 times at full level. The envelope is therefore computed before the filter is
        // updated.
        if (i % 32 == 0) lp.set(Biquad::Kind::LowPass, n.hz * (1.5 + 5.0 * bright * e), 0.9);
        const double hz = n.hz * semis(vibrato(t, 5.0, 0.1, 0.25));
        const double v = a.next(hz) + b.next(hz * 1.003);
        s.add(start + i, static_cast<float>(lp.process(static_cast<float>(v)) * e * n.vel * 0.22), pan);
    }
}

void strings(Sound& s, const Note& n, float pan, double attack) {
    Adsr env{attack, 0.3, 0.85, 0.5};
    Osc a(Wave::Saw), b(Wave::Saw);
    b.setPhase(0.3);
    Biquad lp, hp;
    // Five times the note until 800 Hz, then held at 4000 Hz so high notes don't turn harsh. The
    // high-pass below trims rumble under 120 Hz.
    lp.set(Biquad::Kind::LowPass, std::min(4000.0, n.hz * 5), 0.7);
    hp.set(Biquad::Kind::HighPass, 120, 0.7);
    const size_t start = frameAt(n.start), total = frameAt(env.length(n.dur));
    for (size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = n.hz * semis(vibrato(t, 5.5, 0.12, 0.3));
        const double v = a.next(hz * 0.998) + b.next(hz * 1.002);
        s.add(start + i,
              static_cast<float>(hp.process(lp.process(static_cast<float>(v))) * env.at(t, n.dur) * n.vel *
                                 0.12),
              pan);
    }
}

void blip(Sound& s, const Note& n, float pan, double duty) {
    Adsr env{0.002, 0.05, 0.6, 0.04};
    Osc sq(Wave::Square, duty);
    Biquad lp;
    // A fixed cutoff rounds off the square's edges equally for all notes, and with no vibrato the
    // pitch stays flat.
    lp.set(Biquad::Kind::LowPass, 4200, 0.7);
    const size_t start = frameAt(n.start), total = frameAt(env.length(n.dur));
    for (size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kRate;
        s.add(start + i, static_cast<float>(lp.process(sq.next(n.hz)) * env.at(t, n.dur) * n.vel * 0.3), pan);
    }
}

void kick(Sound& s, double t0, double vel) {
    const size_t start = frameAt(t0), total = frameAt(0.35);
    Osc o;
    for (size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch dives from 155 Hz towards 45 Hz and is near 85 Hz after 30 ms. Stepping an
        // oscillator with each new frequency keeps the wave continuous through the drop.
        const double hz = 45 + 110 * std::exp(-t / 0.03);
        double v = o.next(hz) * percEnv(t, 0.002, 0.35);
        // The envelope itself is added as a 3 ms pulse, with no oscillator behind it.
        v += 0.3 * percEnv(t, 0.0004, 0.003);  // beater click
        s.add(start + i, static_cast<float>(v * vel * 0.7));
    }
}

void snare(Sound& s, double t0, double vel, Rng& rng, float pan) {
    const size_t start = frameAt(t0), total = frameAt(0.2);
    Biquad bp, hp;
    bp.set(Biquad::Kind::BandPass, 2500, 0.8);
    hp.set(Biquad::Kind::HighPass, 800, 0.7);
    Osc tone(Wave::Triangle);
    for (size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // One draw feeds both filters, so the body and the hiss are two bands of the same noise.
        const float nz = rng.noise();
        double v = (0.7 * bp.process(nz) + 0.5 * hp.process(nz)) * percEnv(t, 0.001, 0.2);
        v += 0.5 * tone.next(185) * percEnv(t, 0.001, 0.08);
        s.add(start + i, static_cast<float>(v * vel * 0.45), pan);
    }
}

void hat(Sound& s, double t0, double vel, bool open, Rng& rng, float pan) {
    // The length sets both the decay and the number of noise draws, so switching between open and
    // closed also shifts the random sequence for later sounds.
    const double len = open ? 0.28 : 0.05;
    const size_t start = frameAt(t0), total = frameAt(len);
    Biquad hp;
    hp.set(Biquad::Kind::HighPass, 7500, 0.7);
    for (size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double v = hp.process(rng.noise()) * percEnv(t, 0.001, len);
        s.add(start + i, static_cast<float>(v * vel * 0.3), pan);
    }
}

void shaker(Sound& s, double t0, double vel, Rng& rng, float pan) {
    const size_t start = frameAt(t0), total = frameAt(0.09);
    Biquad bp;
    bp.set(Biquad::Kind::BandPass, 6000, 1.2);
    for (size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A 20 ms linear swell, at half level after 10 ms, comes before the 70 ms fall; together
        // they fill the 0.09 s rendered.
        const double e = t < 0.02 ? t / 0.02 : percEnv(t - 0.02, 0.001, 0.07);
        s.add(start + i, static_cast<float>(bp.process(rng.noise()) * e * vel * 0.35), pan);
    }
}

void clap(Sound& s, double t0, double vel, Rng& rng, float pan) {
    const size_t start = frameAt(t0), total = frameAt(0.22);
    Biquad bp;
    bp.set(Biquad::Kind::BandPass, 1400, 1.0);
    for (size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double e = percEnv(t - 0.02, 0.001, 0.2);
        // Short bursts at 0 and 10 ms precede the longer tail at 20 ms, like several hands not
        // quite together. Taking the maximum instead of the sum keeps overlaps from getting
        // louder.
        for (double burst : {0.0, 0.01}) e = std::max(e, percEnv(t - burst, 0.001, 0.012));
        s.add(start + i, static_cast<float>(bp.process(rng.noise()) * e * vel * 0.8), pan);
    }
}

void tom(Sound& s, double t0, double hz, double vel, float pan) {
    const size_t start = frameAt(t0), total = frameAt(0.35);
    Osc o;
    for (size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Starts at the given pitch and sinks towards three quarters of it: 120 Hz heads for 90 Hz
        // and is near 101 Hz after 50 ms.
        const double f = hz * (0.75 + 0.25 * std::exp(-t / 0.05));
        s.add(start + i, static_cast<float>(o.next(f) * percEnv(t, 0.002, 0.35) * vel * 0.5), pan);
    }
}

void woodblock(Sound& s, double t0, double hz, double vel, float pan) {
    const size_t start = frameAt(t0), total = frameAt(0.07);
    Osc a, b;
    for (size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The 1.58 ratio isn't a whole number, so the two tones sound like struck wood and not a
        // musical note: 800 Hz pairs with 1264 Hz.
        const double v = (a.next(hz) + 0.5 * b.next(hz * 1.58)) * percEnv(t, 0.001, 0.07);
        s.add(start + i, static_cast<float>(v * vel * 0.35), pan);
    }
}

void crash(Sound& s, double t0, double vel, Rng& rng, float pan) {
    const size_t start = frameAt(t0), total = frameAt(1.6);
    Biquad hp, bp;
    hp.set(Biquad::Kind::HighPass, 4000, 0.7);
    bp.set(Biquad::Kind::BandPass, 9000, 0.8);
    for (size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float nz = rng.noise();
        // Both filters share one noise sample; the band-pass adds weight around 9 kHz to the broad
        // wash above 4 kHz.
        const double v = (0.6 * hp.process(nz) + 0.6 * bp.process(nz)) * percEnv(t, 0.002, 1.6);
        s.add(start + i, static_cast<float>(v * vel * 0.25), pan);
    }
}

}  // namespace synth
