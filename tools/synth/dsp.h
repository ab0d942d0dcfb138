// Building blocks of the synthesizer: sample buffers, oscillators, envelopes,
// filters, noise and a small room. Everything is plain float maths on one
// thread; a sound owns its own random source so parallel renders stay
// reproducible.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 44100;

/// Mono or stereo float samples in [-1, 1] at kRate.
struct Sound {
    int channels = 1;
    std::vector<float> left;
    std::vector<float> right;  // empty for mono

    static Sound mono(double seconds);
    static Sound stereo(double seconds);
    size_t frames() const { return left.size(); }
    double seconds() const { return static_cast<double>(left.size()) / kRate; }
    /// Adds a mono sample at frame i, spread by pan (-1 left .. 1 right); out of range is ignored.
    void add(size_t i, float v, float pan = 0.f);
};

/// Small deterministic generator (xorshift64*), one per sound.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed ? seed : 0x9e3779b97f4a7c15ULL) {}
    uint64_t next();
    /// Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    /// Uniform in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    /// White noise in [-1, 1).
    float noise() { return static_cast<float>(uniform() * 2.0 - 1.0); }

private:
    uint64_t state_;
};

/// Seed derived from a name, so every sound has its own stable stream.
uint64_t seedFor(const char* name);

enum class Wave { Sine, Square, Saw, Triangle, Noise };

/// Phase-accumulating oscillator; band-limited edges (polyBLEP) for square and saw.
class Osc {
public:
    Osc(Wave w = Wave::Sine, double duty = 0.5) : wave_(w), duty_(duty) {}
    void setDuty(double d) { duty_ = d; }
    void setPhase(double p) { phase_ = p; }
    /// Next sample at frequency hz; noise draws from rng.
    float next(double hz, Rng* rng = nullptr);

private:
    Wave wave_;
    double duty_;
    double phase_ = 0.0;
};

/// Attack, decay, sustain level, release; times in seconds, gate = how long the key is held.
struct Adsr {
    double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.1;
    /// Level at time t after note on for a key held gate seconds.
    double at(double t, double gate) const;
    /// Total length the note sounds.
    double length(double gate) const { return gate + release; }
};

/// Linear attack to 1, then exponential fall to -60 dB at the end of dur.
double percEnv(double t, double attack, double dur);

/// RBJ biquad; coefficients can be changed every sample for sweeps.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass, Peak };
    void set(Kind k, double hz, double q, double gainDb = 0.0);
    float process(float x);
    void reset() { x1_ = x2_ = y1_ = y2_ = 0.0; }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// One-pole low-pass (and high-pass as input minus low-pass).
class OnePole {
public:
    void setCutoff(double hz);
    float lowPass(float x);
    float highPass(float x) { return x - lowPass(x); }

private:
    double a_ = 1.0, y_ = 0.0;
};

/// Feedback echo on a mono or stereo sound (ping-pong when stereo); the sound must already hold the tail
/// room.
void echo(Sound& s, double delaySec, double feedback, double mix);

/// Small Schroeder room (combs and all-passes), wet mixed into the sound in place.
void reverb(Sound& s, double roomSize, double damping, double wet);

/// Wraps everything after loopFrames onto the start (sum modulo the loop) and cuts to loopFrames,
/// so tails of the last notes ring into the first and the file repeats without a seam.
void foldLoop(Sound& s, size_t loopFrames);

/// Scales so the largest sample is peak (linear); a silent sound is left alone.
void normalize(Sound& s, double peak);

/// Cuts what follows the last sample within thresholdDb of the peak (plus 10 ms), so effects
/// carry no silent tail.
void trimTail(Sound& s, double thresholdDb);

/// Gentle tanh saturation after scaling the peak to 1: tames drum peaks so a mix can sit louder.
void saturate(Sound& s, double drive);

/// Sets the level: the RMS of the sounding part (10 ms windows within 40 dB of the loudest) is
/// brought to targetRmsDb, unless that would push the peak above peak (linear).
void master(Sound& s, double peak, double targetRmsDb);

/// Peak and RMS in dBFS over both channels.
struct Levels {
    double peakDb;
    double rmsDb;
};
Levels measure(const Sound& s);

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double midiHz(double note);

}  // namespace synth
