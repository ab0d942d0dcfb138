/*
 * Makes and shapes sound sample by sample at kRate. Osc, Rng, Adsr and percEnv supply waveforms
 * and levels, Biquad and OnePole filter a stream one sample at a time, and functions such as echo,
 * reverb, foldLoop and master rework a whole Sound in place. Oscillators and filters carry state
 * from one call to the next, so each stream needs its own object, fed in time order. Stereo code
 * relies on left and right having equal length; mono sounds leave right empty.
 */
#include "dsp.h"

#include <algorithm>
#include <cmath>

namespace synth {

Sound Sound::mono(double seconds) {
    Sound s;
    s.channels = 1;
    s.left.assign(static_cast<size_t>(std::lround(seconds * kRate)), 0.f);
    return s;
}

Sound Sound::stereo(double seconds) {
    Sound s = mono(seconds);
    s.channels = 2;
    s.right = s.left;
    return s;
}

void Sound::add(size_t i, float v, float pan) {
    if (i >= left.size()) return;
    if (channels == 1) {
        left[i] += v;
        return;
    }
    // Constant-power pan keeps centred parts as loud as side ones.
    const double a = (std::clamp(pan, -1.f, 1.f) + 1.0) * kPi / 4.0;
    // The square root of 2 makes the centre unity: at pan 0 both gains are 1, at pan 1 left gets 0
    // and right about 1.41.
    left[i] += static_cast<float>(v * std::cos(a) * std::sqrt(2.0));
    right[i] += static_cast<float>(v * std::sin(a) * std::sqrt(2.0));
}

uint64_t Rng::next() {
    // A zero state would stay zero for good, which is why the constructor replaces a zero seed.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1DULL;
}

uint64_t seedFor(const char* name) {
    uint64_t h = 1469598103934665603ULL;  // FNV-1a
    for (const char* p = name; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 1099511628211ULL;
    return h;
}

namespace {
// Correction around a discontinuity of a naive waveform (phase t, increment dt).
double polyBlep(double t, double dt) {
    // Just after the jump the correction runs from -1 up to 0 over one step, and just before it
    // from 0 up to 1. With dt 0 neither branch is taken for a phase below 1, so nothing is divided
    // by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
}  // namespace

float Osc::next(double hz, Rng* rng) {
    // Capped at half a cycle per sample, so the single subtraction after the switch is enough to
    // bring the phase back below 1.
    const double dt = std::clamp(hz / kRate, 0.0, 0.5);
    const double t = phase_;
    double v = 0.0;
    switch (wave_) {
        case Wave::Sine:
            v = std::sin(2.0 * kPi * t);
            break;
        case Wave::Saw:
            v = 2.0 * t - 1.0 - polyBlep(t, dt);
            break;
        case Wave::Square: {
            v = t < duty_ ? 1.0 : -1.0;
            // The rising edge sits at phase 0 and the falling one at duty_, so the second
            // correction uses the phase measured from duty_, wrapped into 0 to 1.
            v += polyBlep(t, dt);
            double t2 = t - duty_;
            if (t2 < 0) t2 += 1.0;
            v -= polyBlep(t2, dt);
            break;
        }
        case Wave::Triangle:
            v = t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
            break;
        case Wave::Noise:
            v = rng ? rng->noise() : 0.0;
            break;
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return static_cast<float>(v);
}

double Adsr::at(double t, double gate) const {
    if (t < 0) return 0.0;
    auto held = [&](double u) {
        if (u < attack) return attack > 0 ? u / attack : 1.0;
        u -= attack;
        if (u < decay) return 1.0 - (1.0 - sustain) * (u / decay);
        return sustain;
    };
    if (t < gate) return held(t);
    // Release starts from the level reached when the key was let go: with attack 0.1 and gate 0.05
    // that is 0.5, so a short note doesn't jump.
    const double level = held(gate);
    const double u = t - gate;
    if (u >= release || release <= 0) return 0.0;
    // Release falls exponentially, reaching exactly zero at its end.
    const double k = std::exp(-5.0 * u / release);
    const double end = std::exp(-5.0);
    return level * (k - end) / (1.0 - end);
}

double percEnv(double t, double attack, double dur) {
    if (t < 0 || t >= dur) return 0.0;
    if (t < attack) return t / attack;
    const double u = (t - attack) / std::max(1e-6, dur - attack);
    // Exponential to -60 dB, pulled down linearly so it ends exactly at zero.
    const double end = 0.001;
    return std::pow(end, u) - end * u;
}

void Biquad::set(Kind k, double hz, double q, double gainDb) {
    // The formulas hold only below half the sample rate, 22050 Hz; the cap is 19845 Hz. q must be
    // above zero. The sample history is kept, so a sweep can call this between samples.
    hz = std::clamp(hz, 10.0, kRate * 0.45);
    const double w = 2.0 * kPi * hz / kRate;
    const double cw = std::cos(w), sw = std::sin(w);
    const double alpha = sw / (2.0 * q);
    double b0 = 0, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (k) {
        case Kind::LowPass:
            b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Kind::HighPass:
            b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Kind::BandPass:  // 0 dB peak gain
            b0 = alpha, b1 = 0, b2 = -alpha;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Kind::Peak: {
            // a is the square root of the wanted gain, because the centre gain comes out as a
            // squared: 12 dB gives a about 2 and a gain of about 4.
            const double a = std::pow(10.0, gainDb / 40.0);
            b0 = 1 + alpha * a, b1 = -2 * cw, b2 = 1 - alpha * a;
            a0 = 1 + alpha / a, a1 = -2 * cw, a2 = 1 - alpha / a;
            break;
        }
    }
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

float Biquad::process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x;
    y2_ = y1_, y1_ = y;
    return static_cast<float>(y);
}

void OnePole::setCutoff(double hz) {
    a_ = 1.0 - std::exp(-2.0 * kPi * std::clamp(hz, 1.0, kRate * 0.45) / kRate);
}

float OnePole::lowPass(float x) {
    y_ += a_ * (x - y_);
    return static_cast<float>(y_);
}

void echo(Sound& s, double delaySec, double feedback, double mix) {
    const size_t d = static_cast<size_t>(std::lround(delaySec * kRate));
    if (d == 0 || d >= s.frames()) return;
    if (s.channels == 1) {
        std::vector<float> wet(s.frames(), 0.f);
        // wet[i - d] is already final, so one pass builds every repeat. The mixing below divides
        // by feedback, which must not be zero: feedback 0.5 and mix 0.3 give repeats of 0.3, then
        // 0.15.
        for (size_t i = d; i < s.frames(); ++i)
            wet[i] = static_cast<float>((s.left[i - d] + wet[i - d]) * feedback);
        for (size_t i = 0; i < s.frames(); ++i) s.left[i] += static_cast<float>(wet[i] * mix / feedback);
        return;
    }
    // Ping-pong: each repeat crosses to the other side.
    std::vector<float> wl(s.frames(), 0.f), wr(s.frames(), 0.f);
    // A click of 1 on both sides with feedback 0.5 returns as 0.5 left, 0.25 right, 0.125 left,
    // before mix is applied.
    for (size_t i = d; i < s.frames(); ++i) {
        const float inMono = 0.5f * (s.left[i - d] + s.right[i - d]);
        wl[i] = static_cast<float>(inMono * feedback + wr[i - d] * feedback);
        wr[i] = static_cast<float>(wl[i - d] * feedback);
    }
    for (size_t i = 0; i < s.frames(); ++i) {
        s.left[i] += static_cast<float>(wl[i] * mix);
        s.right[i] += static_cast<float>(wr[i] * mix);
    }
}

namespace {
// Delay line with feedback; store is a low-passed copy, so with damp above zero the high tones die
// first.
struct Comb {
    std::vector<float> buf;
    size_t pos = 0;
    float store = 0.f;
    float process(float x, float fb, float damp) {
        const float out = buf[pos];
        store = out * (1.f - damp) + store * damp;
        buf[pos] = x + store * fb;
        if (++pos == buf.size()) pos = 0;
        return out;
    }
};
struct AllPass {
    std::vector<float> buf;
    size_t pos = 0;
    float process(float x) {
        const float b = buf[pos];
        const float out = b - x;
        buf[pos] = x + b * 0.5f;
        if (++pos == buf.size()) pos = 0;
        return out;
    }
};

// Six combs run side by side, then three all-passes in a row. in must be as long as ch.
void reverbChannel(std::vector<float>& ch, const std::vector<float>& in, int spread, double room, double damp,
                   double wet) {
    static const int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491};
    static const int kAll[] = {556, 441, 341};
    std::vector<Comb> combs;
    for (int c : kCombs) combs.push_back(Comb{std::vector<float>(static_cast<size_t>(c + spread), 0.f)});
    std::vector<AllPass> alls;
    for (int a : kAll) alls.push_back(AllPass{std::vector<float>(static_cast<size_t>(a + spread), 0.f)});
    // Room 0 gives 0.7 and room 1 gives 0.98; with a feedback of 1 the combs would not fade.
    const float fb = static_cast<float>(0.7 + 0.28 * room);
    const float dm = static_cast<float>(damp);
    for (size_t i = 0; i < ch.size(); ++i) {
        const float x = in[i] * 0.015f;
        float acc = 0.f;
        for (auto& c : combs) acc += c.process(x, fb, dm);
        for (auto& a : alls) acc = a.process(acc);
        ch[i] += static_cast<float>(acc * wet);
    }
}
}  // namespace

void reverb(Sound& s, double roomSize, double damping, double wetAmount) {
    if (s.channels == 1) {
        const std::vector<float> dry = s.left;
        reverbChannel(s.left, dry, 0, roomSize, damping, wetAmount);
        return;
    }
    // The mix is taken before either side changes, and the 23 extra frames per delay on the right
    // make the two tails differ.
    std::vector<float> mid(s.frames());
    for (size_t i = 0; i < s.frames(); ++i) mid[i] = 0.5f * (s.left[i] + s.right[i]);
    reverbChannel(s.left, mid, 0, roomSize, damping, wetAmount);
    reverbChannel(s.right, mid, 23, roomSize, damping, wetAmount);
}

void foldLoop(Sound& s, size_t loopFrames) {
    auto fold = [&](std::vector<float>& ch) {
        // The modulo also folds tails longer than a loop: with loopFrames 4, frames 4 and 8 both
        // land on 0. loopFrames must not be zero.
        for (size_t i = loopFrames; i < ch.size(); ++i) ch[i % loopFrames] += ch[i];
        ch.resize(loopFrames);
    };
    fold(s.left);
    if (s.channels == 2) fold(s.right);
}

void normalize(Sound& s, double peak) {
    float m = 0.f;
    for (float v : s.left) m = std::max(m, std::fabs(v));
    for (float v : s.right) m = std::max(m, std::fabs(v));
    if (m <= 0.f) return;
    const float g = static_cast<float>(peak / m);
    for (float& v : s.left) v *= g;
    for (float& v : s.right) v *= g;
}

void trimTail(Sound& s, double thresholdDb) {
    float m = 0.f;
    for (float v : s.left) m = std::max(m, std::fabs(v));
    for (float v : s.right) m = std::max(m, std::fabs(v));
    // A thresholdDb of -60 puts the floor at a thousandth of the peak. A silent sound never
    // exceeds it and keeps at most 442 frames.
    const float floor = static_cast<float>(m * std::pow(10.0, thresholdDb / 20.0));
    size_t last = 0;
    for (size_t i = 0; i < s.frames(); ++i)
        if (std::fabs(s.left[i]) > floor || (s.channels == 2 && std::fabs(s.right[i]) > floor)) last = i;
    const size_t keep = std::min(s.frames(), last + 1 + kRate / 100);
    s.left.resize(keep);
    if (s.channels == 2) s.right.resize(keep);
}

void saturate(Sound& s, double drive) {
    // With the peak at 1, tanh(drive) times norm is 1 again, while softer samples rise: at drive
    // 2, 0.25 becomes about 0.48.
    normalize(s, 1.0);
    const double norm = 1.0 / std::tanh(drive);
    for (auto* ch : {&s.left, &s.right})
        for (float& v : *ch) v = static_cast<float>(std::tanh(drive * v) * norm);
}

void master(Sound& s, double peak, double targetRmsDb) {
    const size_t win = kRate / 100;
    std::vector<double> power;
    for (size_t at = 0; at < s.frames(); at += win) {
        double sum = 0;
        const size_t end = std::min(s.frames(), at + win);
        for (size_t i = at; i < end; ++i) {
            sum += static_cast<double>(s.left[i]) * s.left[i];
            if (s.channels == 2) sum += static_cast<double>(s.right[i]) * s.right[i];
        }
        power.push_back(sum / static_cast<double>((end - at) * s.channels));
    }
    float m = 0.f;
    for (float v : s.left) m = std::max(m, std::fabs(v));
    for (float v : s.right) m = std::max(m, std::fabs(v));
    if (m <= 0.f || power.empty()) return;
    const double loudest = *std::max_element(power.begin(), power.end());
    double sum = 0;
    size_t n = 0;
    // These are powers, so 1e-4 is 40 dB, and quieter windows don't drag the average down. The
    // loudest passes its own test, so n is at least 1.
    for (double p : power)
        if (p >= loudest * 1e-4) sum += p, ++n;
    const double rms = std::sqrt(sum / static_cast<double>(n));
    // The smaller gain wins: a peak limit allowing 1.8 and a level needing 2.5 give 1.8.
    const double gain = std::min(peak / m, std::pow(10.0, targetRmsDb / 20.0) / rms);
    for (float& v : s.left) v = static_cast<float>(v * gain);
    for (float& v : s.right) v = static_cast<float>(v * gain);
}

Levels measure(const Sound& s) {
    double peak = 0, sum = 0;
    size_t n = 0;
    for (const auto* ch : {&s.left, &s.right}) {
        for (float v : *ch) {
            peak = std::max(peak, static_cast<double>(std::fabs(v)));
            sum += static_cast<double>(v) * v;
            ++n;
        }
    }
    auto db = [](double x) { return x > 0 ? 20.0 * std::log10(x) : -120.0; };
    return {db(peak), db(n ? std::sqrt(sum / static_cast<double>(n)) : 0.0)};
}

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

}  // namespace synth
