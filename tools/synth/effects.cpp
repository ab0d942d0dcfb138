// Recipes of the sound effects. Each is a few layered tones and noise bursts,
// or a short tune played on the music voices. Loops render whole cycles and
// fold their tails back onto the start so they repeat without a seam.
#include <cmath>

#include "fx.h"
#include "instruments.h"
#include "recipes.h"
#include "sequencer.h"

namespace synth {

namespace {
using K = Biquad::Kind;

// Rounds the same way as Sound::mono, so a loop length and a buffer made from the same number of
// seconds have equal frames.
size_t frames(double sec) { return static_cast<size_t>(std::lround(sec * kRate)); }
double hz(const char* note) { return midiHz(parseNoteName(note)); }

// --- shared pieces ---------------------------------------------------------

// A foot landing on grass: a low thump, a short muffled noise and a scuff.
void footstep(Sound& s, Rng& rng, double at, double weight, double pitch, double vel) {
    // A weight from 0 to 1 makes the step longer, darker and less scuffed. At 0.2 the thump lasts
    // 0.082 s and the muffled noise starts at 630 Hz; at 1.0 it is 0.13 s and 350 Hz.
    tone(s, {.at = at,
             .dur = 0.07 + 0.06 * weight,
             .f0 = pitch,
             .f1 = pitch * 0.6,
             .amp = 0.55 * vel,
             .attack = 0.003});
    noise(s,
          {.at = at,
           .dur = 0.05 + 0.05 * weight,
           .amp = 1.1 * vel,
           .attack = 0.003,
           .kind = K::LowPass,
           .f0 = 700 - 350 * weight,
           .f1 = 250,
           .q = 0.8},
          rng);
    // The scuff comes 6 ms after the thump and shrinks with weight: amplitude 0.198 at weight 0.2
    // and 0.11 at weight 1, both times vel.
    noise(s,
          {.at = at + 0.006,
           .dur = 0.07,
           .amp = 0.22 * vel * (1.0 - 0.5 * weight),
           .attack = 0.012,
           .kind = K::BandPass,
           .f0 = 3800,
           .f1 = 2400,
           .q = 1.3},
          rng);
}

// Renders one walking cycle of two steps, half a cycle apart. With cycle 0.44 they start at 0.01 s
// and 0.23 s, and the result is exactly 19404 frames long. name only picks the random stream.
Sound footstepLoop(const char* name, double cycle, double weight, double pitch) {
    Rng rng(seedFor(name));
    // The extra half second holds whatever rings on past the cycle until foldLoop adds it to the
    // start.
    Sound s = Sound::mono(cycle + 0.5);
    footstep(s, rng, 0.01, weight, pitch, 1.0);
    footstep(s, rng, 0.01 + cycle / 2, weight, pitch * 0.93, 0.85);  // the other foot, a little softer
    foldLoop(s, frames(cycle));
    return s;
}

// A rubbery ball hitting something.
void bop(Sound& s, Rng& rng, double at, double vel, double pitch = 1.0) {
    tone(s, {.at = at,
             .dur = 0.07,
             .f0 = 430 * pitch,
             .f1 = 230 * pitch,
             .bend = 0.5,
             .amp = 0.7 * vel,
             .attack = 0.001});
    noise(s,
          {.at = at,
           .dur = 0.035,
           .amp = 0.6 * vel,
           .attack = 0.0005,
           .kind = K::BandPass,
           .f0 = 900 * pitch,
           .q = 1.2},
          rng);
}

// A cartoon knock on the head.
void bonk(Sound& s, Rng& rng, double at, double pitch) {
    // The triangle layer is over after 0.06 s and the noise after 0.03 s, so they only colour the
    // start of this 0.16 s tone.
    tone(s, {.at = at,
             .dur = 0.16,
             .f0 = 560 * pitch,
             .f1 = 270 * pitch,
             .bend = 0.4,
             .amp = 0.8,
             .attack = 0.001});
    tone(s, {.wave = Wave::Triangle,
             .at = at,
             .dur = 0.06,
             .f0 = 1300 * pitch,
             .f1 = 900 * pitch,
             .amp = 0.3,
             .attack = 0.001});
    noise(s, {.at = at, .dur = 0.03, .amp = 0.7, .attack = 0.0005, .kind = K::BandPass, .f0 = 1800, .q = 0.9},
          rng);
}

// Circling "tweety" dizziness after a knock.
void dizzy(Sound& s, double at, double dur, double pitch) {
    tone(s, {.at = at,
             .dur = dur,
             .f0 = 1900 * pitch,
             .f1 = 1500 * pitch,
             .amp = 0.22,
             .attack = 0.05,
             .release = 0.3,
             .vibHz = 7,
             .vibSt = 1.6,
             .tremHz = 3.5,
             .tremDepth = 0.7});
    // Starting 0.07 s later and lasting 0.07 s less, this tone ends together with the first, so
    // dur has to be more than 0.07. The vibrato rates of 7 and 6 Hz keep the two from wavering in
    // step.
    tone(s, {.at = at + 0.07,
             .dur = dur - 0.07,
             .f0 = 2400 * pitch,
             .f1 = 1900 * pitch,
             .amp = 0.14,
             .attack = 0.05,
             .release = 0.3,
             .vibHz = 6,
             .vibSt = 1.2,
             .tremHz = 3.5,
             .tremDepth = 0.9});
}

// A short tune on the bell and a square blip, for jingles.
void chime(Sound& s, const char* line, double step, double at, double vel = 0.8) {
    // Every note rings on the bell; a blip may join it for 80% of its length at half its strength.
    // With the 1400 Hz limit, E6 at about 1319 Hz still gets one and G6 at about 1568 Hz does not.
    for (const Note& n : parseLine(line, step, at, vel)) {
        bell(s, n, 0.f, 0.9);
        // The square's edge only on lower notes; high ones would turn shrill.
        if (n.hz < 1400) blip(s, Note{n.start, n.dur * 0.8, n.hz, n.vel * 0.5}, 0.f, 0.25);
    }
}

// A thump heard from below (something landing at the bottom of a pit).
void thud(Sound& s, Rng& rng, double at, double vel) {
    // The tone outlasts the noise by 0.1 s, which leaves a low tail. The pitches are fixed; vel
    // only changes the strength.
    tone(s, {.at = at, .dur = 0.25, .f0 = 95, .f1 = 40, .amp = 0.8 * vel, .attack = 0.004});
    noise(s,
          {.at = at,
           .dur = 0.15,
           .amp = 1.2 * vel,
           .attack = 0.003,
           .kind = K::LowPass,
           .f0 = 500,
           .f1 = 150,
           .q = 0.8},
          rng);
}

// --- the hero --------------------------------------------------------------

Sound heroWindUp() {
    // The seed comes from a fixed name, so each render repeats the same random numbers and doesn't
    // depend on other sounds. Another string here would change the noise.
    Rng rng(seedFor("windup"));
    Sound s = Sound::mono(0.45);
    // A rubber band stretching: a rising ratchety tone and rising air.
    tone(s, {.wave = Wave::Triangle,
             .dur = 0.4,
             .f0 = 260,
             .f1 = 780,
             .bend = 0.8,
             .amp = 0.5,
             .attack = 0.03,
             .release = 0.08,
             .tremHz = 28,
             .tremDepth = 0.6,
             .lowPass = 2500});
    noise(s,
          {.dur = 0.4,
           .amp = 0.35,
           .attack = 0.2,
           .release = 0.1,
           .kind = K::BandPass,
           .f0 = 800,
           .f1 = 3000,
           .q = 2.0},
          rng);
    return s;
}

// A whoosh that drops from 3200 to 700 Hz, with a shorter hiss above it that stops at 0.18 s, so
// the end is darker than the start.
Sound heroThrow() {
    Rng rng(seedFor("throw"));
    Sound s = Sound::mono(0.35);
    noise(s, {.dur = 0.3, .amp = 1.4, .attack = 0.06, .kind = K::BandPass, .f0 = 3200, .f1 = 700, .q = 2.5},
          rng);
    noise(s, {.dur = 0.18, .amp = 0.4, .attack = 0.03, .kind = K::HighPass, .f0 = 5000, .q = 0.7}, rng);
    tone(s, {.at = 0.02, .dur = 0.12, .f0 = 520, .f1 = 380, .amp = 0.25, .attack = 0.01});  // a little "hup"
    return s;
}

Sound heroJump() {
    Rng rng(seedFor("jump"));
    Sound s = Sound::mono(0.4);
    // The climb from 190 to 640 Hz is about 21 semitones. The low-pass at 2800 Hz takes the harsh
    // top off the square wave.
    tone(s, {.wave = Wave::Square,
             .duty = 0.25,
             .dur = 0.32,
             .f0 = 190,
             .f1 = 640,
             .bend = 0.6,
             .amp = 0.45,
             .attack = 0.004,
             .lowPass = 2800});
    noise(s, {.dur = 0.25, .amp = 0.35, .attack = 0.05, .kind = K::BandPass, .f0 = 1200, .f1 = 3500, .q = 2},
          rng);
    return s;
}

Sound heroLand() {
    Rng rng(seedFor("land"));
    Sound s = Sound::mono(0.3);
    tone(s, {.dur = 0.22, .f0 = 120, .f1 = 48, .amp = 0.8, .attack = 0.002});
    noise(s, {.dur = 0.12, .amp = 1.0, .attack = 0.002, .kind = K::LowPass, .f0 = 600, .f1 = 200, .q = 0.8},
          rng);
    // Reuses the walking step at half strength, 15 ms after the impact and at the 150 Hz of the
    // hero's steps, so landing and walking sound related.
    footstep(s, rng, 0.015, 0.3, 150, 0.5);
    return s;
}

Sound heroWin() {
    Sound s = Sound::mono(2.4);
    // With 0.085 s per position, C6 is the seventh and starts at 0.51 s, shortly after the pad
    // chord enters at 0.43 s; the chord runs on beneath it to 1.43 s.
    chime(s, "G4 C5 E5 G5 . E5 C6 - - - - -", 0.085, 0.0);
    for (const char* n : {"C5", "E5", "G5"}) pad(s, Note{0.43, 1.0, hz(n), 0.8}, 0.f, 2400, 0.05);
    Rng rng(seedFor("win"));
    // Even turns play 1.26 times C7, a major third up, and odd turns 1.5 times, a fifth up, so the
    // sparkles stay in the C major chord. They start between 0.5 s and 1.1 s.
    for (int i = 0; i < 6; ++i)  // sparkles over the held chord
        bell(s, Note{0.5 + 0.12 * i, 0.05, hz("C7") * (i % 2 ? 1.5 : 1.26), 0.25}, 0.f, 0.4);
    return s;
}

Sound heroWinBoss() {
    Rng rng(seedFor("winboss"));
    Sound s = Sound::mono(4.2);
    // The whole fanfare hangs on this step. The tenth position, where G5 begins, falls at 9 * 0.11
    // = 0.99 s, and that number is written out below for the strings, snare roll, crash and kick,
    // so a new step means changing those too.
    const double step = 0.11;
    for (const Note& n : parseLine("G4 G4 G4 C5 - - E5 - - G5 - - - - - - - - - -", step, 0.0, 0.9))
        brass(s, n, 0.f);
    // The second voice has its notes at the same positions as the first, each a chord tone lower,
    // so both enter together.
    for (const Note& n : parseLine("E4 E4 E4 G4 - - C5 - - E5 - - - - - - - - - -", step, 0.0, 0.6))
        brass(s, n, 0.f, 0.7);
    for (const char* n : {"C4", "G4", "C5", "E5", "G5"}) strings(s, Note{0.99, 1.6, hz(n), 0.8}, 0.f, 0.1);
    // These three toms fall on the three opening notes, and the lower, louder one after them on
    // the C5 at 0.33 s.
    for (int i = 0; i < 3; ++i) tom(s, step * i, 110, 0.7);
    tom(s, step * 3, 82, 1.0);
    // Ten strokes 0.03 s apart run from 0.69 s to 0.96 s and grow from 0.2 to 0.65, so the next
    // stroke in line would fall on the crash at 0.99 s.
    for (int i = 0; i < 10; ++i)
        snare(s, 0.99 - 0.3 + 0.03 * i, 0.2 + 0.05 * i, rng);  // roll into the held chord
    crash(s, 0.99, 1.0, rng);
    kick(s, 0.99, 1.0);
    chime(s, "C6 E6 G6 C7 - - -", 0.07, 1.4, 0.5);
    return s;
}

Sound heroLevelStart() {
    Rng rng(seedFor("levelstart"));
    Sound s = Sound::mono(1.5);
    // A harp run up the C major chord, then a bell on top.
    for (const Note& n : parseLine("C4 E4 G4 C5 E5 G5 C6", 0.06, 0.0, 0.8)) pluck(s, n, 0.f, rng, 0.7, 0.6);
    // The run places C6 at 0.36 s, so the bell at 0.42 s comes in as its next step. The rising air
    // swells until 0.3 s and is over by 0.5 s.
    bell(s, Note{0.42, 0.3, hz("G6"), 0.5}, 0.f, 0.8);
    noise(s,
          {.dur = 0.5,
           .amp = 0.25,
           .attack = 0.3,
           .release = 0.15,
           .kind = K::BandPass,
           .f0 = 600,
           .f1 = 4000,
           .q = 1.5},
          rng);
    return s;
}

Sound heroHitByBall() {
    Rng rng(seedFor("herohit"));
    Sound s = Sound::mono(1.4);
    bonk(s, rng, 0.0, 1.0);
    dizzy(s, 0.15, 1.2, 1.0);
    return s;
}

Sound heroNoBall() {
    Sound s = Sound::mono(0.45);
    // Two low "nuh-uh" buzzes, falling.
    tone(s, {.wave = Wave::Square,
             .duty = 0.4,
             .dur = 0.13,
             .f0 = 330,
             .amp = 0.4,
             .attack = 0.005,
             .release = 0.04,
             .lowPass = 1600});
    // The second buzz follows after a 0.04 s gap, is a fourth lower, and is the one that sinks,
    // from 247 to 233 Hz, about a semitone.
    tone(s, {.wave = Wave::Square,
             .duty = 0.4,
             .at = 0.17,
             .dur = 0.22,
             .f0 = 247,
             .f1 = 233,
             .amp = 0.4,
             .attack = 0.005,
             .release = 0.08,
             .lowPass = 1400});
    return s;
}

Sound heroLost() {
    Rng rng(seedFor("lost"));
    Sound s = Sound::mono(2.2);
    // The sad trombone: four falling notes, the last one wobbling.
    const double step = 0.26;
    const char* notes[] = {"G3", "F#3", "F3", "E3"};
    // The first three notes last 0.221 s of their 0.26 s step, which leaves a short gap between
    // them; the last starts at 0.78 s and holds for 0.9 s.
    for (int i = 0; i < 4; ++i)
        brass(s, Note{i * step, i < 3 ? step * 0.85 : 0.9, hz(notes[i]), 0.9}, 0.f, 0.6);
    // Doubles the last note from its start and slides a semitone down with vibrato, which makes
    // the wobble. It ends 0.1 s after the brass note.
    tone(s, {.wave = Wave::Saw,
             .at = 3 * step,
             .dur = 1.0,
             .f0 = hz("E3"),
             .f1 = hz("D#3"),
             .amp = 0.12,
             .attack = 0.05,
             .release = 0.3,
             .vibHz = 6,
             .vibSt = 0.5,
             .lowPass = 900});
    // The random offset stays below 0.04 s and the spacing is 0.1 s, so the bubbles keep their
    // order. Each draws its start, then f0, then f1; another order would change the sound for the
    // same seed.
    for (int i = 0; i < 4; ++i)  // bubbles
        tone(s, {.at = 1.4 + 0.1 * i + rng.range(0, 0.04),
                 .dur = 0.06,
                 .f0 = rng.range(500, 800),
                 .f1 = rng.range(1100, 1500),
                 .amp = 0.25,
                 .attack = 0.005});
    return s;
}

Sound heroTap() {
    Sound s = Sound::mono(0.18);
    tone(s, {.dur = 0.1, .f0 = 380, .f1 = 950, .bend = 0.6, .amp = 0.7, .attack = 0.002});
    tone(s, {.wave = Wave::Triangle,
             .at = 0.01,
             .dur = 0.08,
             .f0 = 1400,
             .f1 = 1900,
             .amp = 0.15,
             .attack = 0.002});
    return s;
}

Sound instruction() {
    Sound s = Sound::mono(1.1);
    bell(s, Note{0.0, 0.15, hz("G5"), 0.8}, 0.f, 0.7);
    bell(s, Note{0.16, 0.3, hz("C6"), 0.9}, 0.f, 0.8);
    return s;
}

// --- enemies -----------------------------------------------------------------

Sound beeLoop() {
    // Every periodic part completes whole cycles in one second: a 200 Hz buzz with
    // linear vibrato, a 25 Hz wing flutter and a slow swell. Two seconds are rendered
    // and the second kept, so the filters are settled and the ends match.
    const double loop = 1.0;
    Sound s = Sound::mono(2 * loop);
    Osc a(Wave::Saw), b(Wave::Saw);
    Biquad formant, lp;
    formant.set(K::BandPass, 850, 1.6);
    lp.set(K::LowPass, 3200, 0.7);
    for (size_t i = 0; i < s.frames(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Five whole vibrato cycles fit in a second and average out, so the phase moves on by 200
        // cycles and the saw ends where it began.
        const double f = 200 + 7 * std::sin(2 * kPi * 5 * t);
        // The upper saw averages 401 cycles a second. The extra 1 Hz makes it beat once a second
        // against the octave and still closes the loop.
        const double v = a.next(f) + 0.4 * b.next(2 * f + 1);
        // The flutter swings between 0.4 and 1.0, the swell below between 0.6 and 1.0.
        const double wing = 0.7 + 0.3 * std::sin(2 * kPi * 25 * t);
        const double swell = 0.8 + 0.2 * std::sin(2 * kPi * 1 * t);
        const float x = static_cast<float>(v);
        s.left[i] = static_cast<float>((0.7 * formant.process(x) + 0.3 * lp.process(x)) * wing * swell * 0.5);
    }
    // Drops the first second, in which the filters start from rest. What is left is 44100 frames
    // long and needs no folding.
    s.left.erase(s.left.begin(), s.left.begin() + static_cast<long>(frames(loop)));
    return s;
}

Sound enemyAlert() {
    Rng rng(seedFor("alert"));
    Sound s = Sound::mono(0.7);
    // A sharp "!" : a bright stab with a high ping on top.
    for (const char* n : {"E5", "B5"}) brass(s, Note{0.0, 0.16, hz(n), 1.0}, 0.f, 1.4);
    // The pings stand at 1760 and 2640 Hz, a fifth apart like the E5 and B5 of the stab, and
    // outlast its 0.16 s notes.
    tone(s, {.dur = 0.55, .f0 = 1760, .amp = 0.35, .attack = 0.002});
    tone(s, {.dur = 0.4, .f0 = 2640, .amp = 0.15, .attack = 0.002});
    noise(s, {.dur = 0.04, .amp = 0.5, .attack = 0.0005, .kind = K::HighPass, .f0 = 3000, .q = 0.7}, rng);
    return s;
}

Sound enemySawBall() {
    Sound s = Sound::mono(0.55);
    // "Ooh?" rising, then a curious blip.
    tone(s, {.wave = Wave::Triangle,
             .dur = 0.3,
             .f0 = 380,
             .f1 = 720,
             .bend = 1.5,
             .amp = 0.55,
             .attack = 0.02,
             .release = 0.08,
             .vibHz = 8,
             .vibSt = 0.3});
    // A gap of 0.03 s after the rising tone sets the blip apart; it also starts well above the 720
    // Hz the tone ended on.
    tone(s, {.wave = Wave::Square,
             .duty = 0.2,
             .at = 0.33,
             .dur = 0.12,
             .f0 = 960,
             .f1 = 1100,
             .amp = 0.25,
             .attack = 0.003,
             .lowPass = 3000});
    return s;
}

Sound enemyHitByBall() {
    Rng rng(seedFor("enemyhit"));
    Sound s = Sound::mono(1.2);
    // At pitch 0.7 the knock starts at 392 Hz, against 560 Hz when the hero is hit, so it sounds
    // lower and heavier.
    bonk(s, rng, 0.0, 0.7);
    // A groggy wobble sinking down.
    tone(s, {.wave = Wave::Triangle,
             .at = 0.12,
             .dur = 1.0,
             .f0 = 620,
             .f1 = 380,
             .amp = 0.3,
             .attack = 0.05,
             .release = 0.3,
             .vibHz = 7,
             .vibSt = 1.0});
    dizzy(s, 0.2, 0.9, 0.8);
    return s;
}

Sound enemyStung() {
    Rng rng(seedFor("stung"));
    Sound s = Sound::mono(0.75);
    // The bee's sting: a falling buzzy zap, then a low "ow".
    tone(s, {.wave = Wave::Square,
             .duty = 0.3,
             .dur = 0.25,
             .f0 = 900,
             .f1 = 300,
             .amp = 0.4,
             .attack = 0.002,
             .tremHz = 45,
             .tremDepth = 0.8,
             .lowPass = 3500});
    noise(s, {.dur = 0.08, .amp = 0.5, .attack = 0.001, .kind = K::HighPass, .f0 = 2500, .q = 0.7}, rng);
    tone(s, {.wave = Wave::Saw,
             .at = 0.22,
             .dur = 0.45,
             .f0 = 420,
             .f1 = 260,
             .bend = 0.7,
             .amp = 0.35,
             .attack = 0.02,
             .release = 0.15,
             .vibHz = 9,
             .vibSt = 0.6,
             .lowPass = 1100});
    return s;
}

Sound enemySuspicious() {
    Sound s = Sound::mono(1.0);
    // "Hmm... ?" : a held low hum that lifts at the end.
    tone(s, {.wave = Wave::Triangle,
             .dur = 0.85,
             .f0 = 220,
             .f1 = 340,
             .bend = 3.0,
             .amp = 0.6,
             .attack = 0.06,
             .release = 0.18,
             .vibHz = 5,
             .vibSt = 0.25,
             .lowPass = 1400});
    // Exactly an octave above the hum at both ends, with the same bend, envelope and vibrato, so
    // the two move as one voice.
    tone(s, {.dur = 0.85,
             .f0 = 440,
             .f1 = 680,
             .bend = 3.0,
             .amp = 0.15,
             .attack = 0.06,
             .release = 0.18,
             .vibHz = 5,
             .vibSt = 0.25});
    return s;
}

Sound enemyLostSight() {
    Sound s = Sound::mono(0.75);
    // "Huh..." falling, and a little shrug.
    tone(s, {.wave = Wave::Triangle,
             .dur = 0.45,
             .f0 = 360,
             .f1 = 210,
             .bend = 0.6,
             .amp = 0.55,
             .attack = 0.02,
             .release = 0.15,
             .lowPass = 1500});
    // The shrug is two blips, 520 and then 390 Hz, a fourth down, with a 0.02 s gap before each.
    tone(s, {.wave = Wave::Square,
             .duty = 0.3,
             .at = 0.47,
             .dur = 0.08,
             .f0 = 520,
             .amp = 0.18,
             .attack = 0.004,
             .lowPass = 2500});
    tone(s, {.wave = Wave::Square,
             .duty = 0.3,
             .at = 0.57,
             .dur = 0.1,
             .f0 = 390,
             .amp = 0.18,
             .attack = 0.004,
             .lowPass = 2500});
    return s;
}

// --- the boss ----------------------------------------------------------------

Sound bossWatch() {
    Rng rng(seedFor("bosswatch"));
    Sound s = Sound::mono(2.8);
    // A low drone swelling up with a dissonant, eerie pair of high tones.
    tone(s, {.wave = Wave::Saw,
             .dur = 2.7,
             .f0 = 55,
             .f1 = 65,
             .amp = 0.6,
             .attack = 0.8,
             .release = 0.7,
             .vibHz = 3,
             .vibSt = 0.2,
             .lowPass = 500});
    // A fifth above the first drone at the start and nearly so at the end, 97 against 65 Hz, so
    // the drones climb together.
    tone(s, {.wave = Wave::Saw,
             .dur = 2.7,
             .f0 = 82.4,
             .f1 = 97,
             .amp = 0.35,
             .attack = 0.9,
             .release = 0.7,
             .lowPass = 600});
    // This tone and the next, 880 and 932 Hz, are a semitone apart, which is the clash. Their
    // vibrato rates differ, and although the second enters 0.2 s later, both end at 2.6 s.
    tone(s, {.at = 0.3,
             .dur = 2.3,
             .f0 = 880,
             .amp = 0.22,
             .attack = 0.8,
             .release = 0.6,
             .vibHz = 5.5,
             .vibSt = 0.4});
    tone(s, {.at = 0.5,
             .dur = 2.1,
             .f0 = 932,
             .amp = 0.18,
             .attack = 0.8,
             .release = 0.6,
             .vibHz = 4.5,
             .vibSt = 0.4});
    noise(s,
          {.dur = 2.7, .amp = 0.25, .attack = 1.0, .release = 0.6, .kind = K::LowPass, .f0 = 300, .q = 0.8},
          rng);
    return s;
}

Sound bossShock() {
    Rng rng(seedFor("bossshock"));
    Sound s = Sound::mono(1.1);
    // Electric crackle over a pained roar.
    noise(s,
          {.dur = 0.6,
           .amp = 0.8,
           .attack = 0.002,
           .kind = K::BandPass,
           .f0 = 3000,
           .f1 = 1500,
           .q = 1.0,
           .tremHz = 60,
           .tremDepth = 0.9},
          rng);
    tone(s, {.wave = Wave::Square,
             .duty = 0.5,
             .dur = 0.5,
             .f0 = 120,
             .f1 = 90,
             .amp = 0.3,
             .attack = 0.002,
             .vibHz = 33,
             .vibSt = 3,
             .lowPass = 2500});
    tone(s, {.wave = Wave::Saw,
             .at = 0.08,
             .dur = 0.95,
             .f0 = 190,
             .f1 = 95,
             .bend = 0.8,
             .amp = 0.5,
             .attack = 0.04,
             .release = 0.35,
             .vibHz = 9,
             .vibSt = 1.2,
             .lowPass = 900});
    return s;
}

// The four partials are not whole multiples of the lowest: 433, 791 and 1270 Hz are about 1.44,
// 2.64 and 4.23 times 300, which gives the metallic ring. Each sinks by 3%.
Sound bossShockFail() {
    Rng rng(seedFor("bossfail"));
    Sound s = Sound::mono(0.55);
    // The ball glances off: a dull metallic "bwong".
    for (auto [f, a] : {std::pair{300.0, 0.5}, {433.0, 0.3}, {791.0, 0.2}, {1270.0, 0.1}})
        tone(s, {.dur = 0.5, .f0 = f, .f1 = f * 0.97, .amp = a, .attack = 0.001});
    noise(s, {.dur = 0.05, .amp = 0.6, .attack = 0.001, .kind = K::BandPass, .f0 = 1200, .q = 1.0}, rng);
    tone(s, {.dur = 0.15, .f0 = 110, .f1 = 70, .amp = 0.4, .attack = 0.002});
    return s;
}

Sound bossStrike() {
    Rng rng(seedFor("bossstrike"));
    Sound s = Sound::mono(1.5);
    // The hand sweeps down, then slams.
    noise(s,
          {.dur = 0.42,
           .amp = 0.9,
           .attack = 0.3,
           .release = 0.05,
           .kind = K::BandPass,
           .f0 = 600,
           .f1 = 2500,
           .q = 1.5},
          rng);
    // Has to match the 0.42 s length of the sweep above, which is written there as a plain number;
    // the slam, burst and crash all start from it.
    const double hit = 0.42;
    tone(s, {.at = hit, .dur = 0.7, .f0 = 85, .f1 = 32, .amp = 1.0, .attack = 0.003});
    noise(s,
          {.at = hit,
           .dur = 0.5,
           .amp = 1.6,
           .attack = 0.002,
           .kind = K::LowPass,
           .f0 = 1800,
           .f1 = 200,
           .q = 0.7},
          rng);
    crash(s, hit, 0.8, rng);
    return s;
}

Sound bossKilled() {
    Rng rng(seedFor("bosskilled"));
    Sound s = Sound::mono(3.3);
    tone(s, {.wave = Wave::Saw,
             .dur = 2.4,
             .f0 = 220,
             .f1 = 50,
             .bend = 0.8,
             .amp = 0.5,
             .attack = 0.05,
             .release = 0.8,
             .vibHz = 6,
             .vibSt = 1.0,
             .lowPass = 1000});
    noise(s, {.dur = 3.0, .amp = 0.8, .attack = 0.05, .kind = K::LowPass, .f0 = 400, .f1 = 120, .q = 0.8},
          rng);
    // The falls come closer together, 0.55, 0.5 and 0.45 s apart, and softer: the thud goes from
    // 0.9 to 0.675. The burst added to each keeps its full strength.
    for (double t : {0.0, 0.55, 1.05, 1.5}) {
        thud(s, rng, t, 0.9 - 0.15 * t);
        noise(s,
              {.at = t,
               .dur = 0.45,
               .amp = 0.7,
               .attack = 0.003,
               .kind = K::LowPass,
               .f0 = 2500,
               .f1 = 300,
               .q = 0.7},
              rng);
    }
    chime(s, "C6 G6 C7 -", 0.08, 2.2, 0.35);  // sparkles as it fades
    return s;
}

// --- fixtures ---------------------------------------------------------------

Sound gateOpens() {
    Rng rng(seedFor("gate"));
    Sound s = Sound::mono(1.45);
    // Plate click, grinding gears while the gate or bridge moves, then the stop.
    woodblock(s, 0.0, 1500, 0.9);
    noise(s, {.dur = 0.02, .amp = 0.4, .attack = 0.0005, .kind = K::HighPass, .f0 = 3000, .q = 0.7}, rng);
    noise(s,
          {.at = 0.1,
           .dur = 0.95,
           .amp = 1.0,
           .attack = 0.08,
           .release = 0.1,
           .kind = K::LowPass,
           .f0 = 350,
           .f1 = 450,
           .q = 1.2,
           .tremHz = 16,
           .tremDepth = 0.8},
          rng);
    // Uses the start, length and 16 Hz tremolo of the gear noise, so both throb together.
    tone(s, {.wave = Wave::Saw,
             .at = 0.1,
             .dur = 0.95,
             .f0 = 80,
             .f1 = 100,
             .amp = 0.2,
             .attack = 0.08,
             .release = 0.1,
             .tremHz = 16,
             .tremDepth = 0.5,
             .lowPass = 500});
    // The gears run from 0.1 s for 0.95 s, so the stop has to sit at 1.05 s; if their length
    // changes, this thud and the knock after it must move too.
    thud(s, rng, 1.05, 0.7);
    woodblock(s, 1.05, 320, 0.7);
    return s;
}

Sound teleport() {
    Rng rng(seedFor("teleport"));
    Sound s = Sound::mono(1.0);
    tone(s, {.dur = 0.6,
             .f0 = 300,
             .f1 = 2400,
             .bend = 0.7,
             .amp = 0.35,
             .attack = 0.02,
             .release = 0.15,
             .vibHz = 14,
             .vibSt = 0.8});
    noise(s,
          {.dur = 0.5,
           .amp = 0.3,
           .attack = 0.1,
           .release = 0.2,
           .kind = K::BandPass,
           .f0 = 1000,
           .f1 = 6000,
           .q = 2.0},
          rng);
    for (const Note& n : parseLine("C6 E6 G6 C7", 0.06, 0.25, 0.5)) bell(s, n, 0.f, 0.4);
    return s;
}

Sound trapEnemy() {
    Rng rng(seedFor("trapenemy"));
    Sound s = Sound::mono(1.15);
    // The trapdoor snaps, something whistles down and lands far below.
    woodblock(s, 0.0, 1100, 1.0);
    noise(s, {.dur = 0.06, .amp = 0.8, .attack = 0.0005, .kind = K::HighPass, .f0 = 1800, .q = 0.7}, rng);
    // The whistle stops at 0.66 s and the thud follows at 0.75 s, leaving a short silence before
    // the landing.
    tone(s, {.at = 0.06,
             .dur = 0.6,
             .f0 = 1400,
             .f1 = 320,
             .bend = 1.3,
             .amp = 0.3,
             .attack = 0.02,
             .release = 0.1});
    thud(s, rng, 0.75, 0.6);
    return s;
}

Sound trapHero() {
    Rng rng(seedFor("traphero"));
    Sound s = Sound::mono(2.1);
    // Opens with the same snap as trapEnemy, then falls for longer: the whistle ends at 0.95 s and
    // the thud comes at 1.0 s.
    woodblock(s, 0.0, 1100, 1.0);
    noise(s, {.dur = 0.06, .amp = 0.8, .attack = 0.0005, .kind = K::HighPass, .f0 = 1800, .q = 0.7}, rng);
    tone(s, {.at = 0.05,
             .dur = 0.9,
             .f0 = 1600,
             .f1 = 220,
             .bend = 1.4,
             .amp = 0.32,
             .attack = 0.02,
             .release = 0.1,
             .vibHz = 5,
             .vibSt = 0.15});
    thud(s, rng, 1.0, 0.5);
    // "Womp womp."
    brass(s, Note{1.2, 0.2, hz("D3"), 0.8}, 0.f, 0.5);
    brass(s, Note{1.45, 0.4, hz("C#3"), 0.8}, 0.f, 0.5);
    return s;
}

Sound starCollected() {
    Rng rng(seedFor("star"));
    Sound s = Sound::mono(0.85);
    for (const Note& n : parseLine("E6 G#6 B6 E7 -", 0.05, 0.0, 0.7)) bell(s, n, 0.f, 0.45);
    tone(s, {.dur = 0.25, .f0 = 1200, .f1 = 2400, .amp = 0.15, .attack = 0.01});
    noise(s,
          {.dur = 0.5,
           .amp = 0.15,
           .attack = 0.05,
           .kind = K::HighPass,
           .f0 = 7000,
           .q = 0.7,
           .tremHz = 22,
           .tremDepth = 0.8},
          rng);
    return s;
}

Sound starBroken() {
    Rng rng(seedFor("starbroken"));
    Sound s = Sound::mono(0.85);
    // Glass: a crack, scattered bursts and falling tinkles.
    noise(s, {.dur = 0.08, .amp = 1.0, .attack = 0.0005, .kind = K::HighPass, .f0 = 2500, .q = 0.7}, rng);
    // Every burst draws its start, length, amplitude and centre in that order from the one
    // generator, so moving a line changes the sound. The last burst is over by 0.26 s.
    for (int i = 0; i < 7; ++i) {
        const double at = rng.range(0.0, 0.18);
        noise(s,
              {.at = at,
               .dur = rng.range(0.03, 0.08),
               .amp = rng.range(0.3, 0.6),
               .attack = 0.0005,
               .kind = K::BandPass,
               .f0 = rng.range(4000, 9000),
               .q = 2.0},
              rng);
    }
    // The tinkles can start as late as 0.55 s and last 0.25 s, which the 0.85 s buffer just holds.
    // Each sinks by 2%, about a third of a semitone.
    for (int i = 0; i < 10; ++i) {
        const double at = rng.range(0.02, 0.55);
        const double f = rng.range(2500, 6500);
        tone(s, {.at = at,
                 .dur = rng.range(0.08, 0.25),
                 .f0 = f,
                 .f1 = f * 0.98,
                 .amp = rng.range(0.08, 0.2),
                 .attack = 0.001});
    }
    tone(s, {.dur = 0.35, .f0 = 1100, .f1 = 500, .amp = 0.2, .attack = 0.002});
    return s;
}

// --- the ball ----------------------------------------------------------------

Sound ballAtRest() {
    Rng rng(seedFor("ballrest"));
    Sound s = Sound::mono(0.7);
    // Bounces closer and softer until it lies still.
    double t = 0, gap = 0.17, vel = 1.0;
    // The gaps shrink by 0.68 each time, so the bounces start at 0, 0.17, 0.286, 0.364, 0.418,
    // 0.454 and 0.479 s. By the last one vel is down to about 0.14 and the pitch to 0.82.
    for (int i = 0; i < 7; ++i) {
        bop(s, rng, t, vel, 1.0 - 0.03 * i);
        t += gap;
        gap *= 0.68;
        vel *= 0.72;
    }
    return s;
}

Sound ballBounce() {
    Rng rng(seedFor("ballbounce"));
    Sound s = Sound::mono(0.15);
    bop(s, rng, 0.0, 1.0, 1.05);
    return s;
}

// --- menus -------------------------------------------------------------------

Sound mapSwish() {
    Rng rng(seedFor("swish"));
    Sound s = Sound::mono(0.45);
    noise(s, {.dur = 0.4, .amp = 1.0, .attack = 0.15, .kind = K::BandPass, .f0 = 900, .f1 = 4500, .q = 1.8},
          rng);
    // The blip sits at 0.12 s, near the peak of the swish, whose attack takes 0.15 s.
    blip(s, Note{0.12, 0.06, hz("A5"), 0.5});
    return s;
}

Sound menuBack() {
    Sound s = Sound::mono(0.25);
    blip(s, Note{0.0, 0.06, hz("E5"), 0.9});
    blip(s, Note{0.08, 0.09, hz("A4"), 0.9});
    return s;
}

Sound menuClick() {
    Rng rng(seedFor("click"));
    Sound s = Sound::mono(0.06);
    tone(s, {.dur = 0.035, .f0 = 1900, .f1 = 1500, .amp = 0.6, .attack = 0.0005});
    noise(s, {.dur = 0.012, .amp = 0.5, .attack = 0.0003, .kind = K::HighPass, .f0 = 4000, .q = 0.7}, rng);
    return s;
}

Sound menuStart() {
    Sound s = Sound::mono(1.0);
    chime(s, "C5 G5 C6 - - -", 0.08, 0.0, 0.9);
    // The bell's E6 is struck at 0.16 s, together with C6, the third position of the chime.
    bell(s, Note{0.16, 0.4, hz("E6"), 0.4}, 0.f, 0.6);
    return s;
}
}  // namespace

// Files each recipe under its sound path. The functions are only stored, so no sound is rendered
// here.
void addEffectRecipes(RecipeBook& b) {
    const std::string fx = "soundfx/";
    // footstepLoop takes arguments, so a lambda fixes them: a light 0.44 s cycle at 150 Hz for the
    // hero.
    b[fx + "actor/actor_01.mp3"] = [] { return footstepLoop("hero steps", 0.44, 0.2, 150); };
    b[fx + "actor/actor_03_04.mp3"] = heroWindUp;
    b[fx + "actor/actor_05.mp3"] = heroThrow;
    b[fx + "actor/actor_07.mp3"] = heroJump;
    b[fx + "actor/actor_08.mp3"] = heroLand;
    b[fx + "actor/actor_09.mp3"] = heroWin;
    b[fx + "actor/actor_win_boss.mp3"] = heroWinBoss;
    b[fx + "actor/actor_10.mp3"] = heroLevelStart;
    b[fx + "actor/actor_12.mp3"] = heroHitByBall;
    b[fx + "actor/actor_13.mp3"] = heroNoBall;
    b[fx + "actor/actor_14.mp3"] = heroLost;
    b[fx + "actor/actor_15.mp3"] = heroTap;
    b[fx + "actor/actor_16.mp3"] = instruction;
    b[fx + "bee/enemy3_01_02.mp3"] = beeLoop;
    // The same loop with a 0.7 s cycle, full weight and 85 Hz, which gives slower and heavier
    // steps.
    b[fx + "enemy/enemy_01_02.mp3"] = [] { return footstepLoop("enemy steps", 0.7, 1.0, 85); };
    b[fx + "enemy/enemy_05.mp3"] = enemyAlert;
    b[fx + "enemy/enemy_06.mp3"] = enemySawBall;
    b[fx + "enemy/enemy_10.mp3"] = enemyHitByBall;
    b[fx + "enemy/enemy_11.mp3"] = enemyStung;
    b[fx + "enemy/enemy_15.mp3"] = enemySuspicious;
    b[fx + "enemy/enemy_16.mp3"] = enemyLostSight;
    b[fx + "boss/boss_02.mp3"] = bossWatch;
    b[fx + "boss/boss_03.mp3"] = bossShock;
    b[fx + "boss/boss_05.mp3"] = bossShockFail;
    b[fx + "boss/boss_04.mp3"] = bossStrike;
    b[fx + "boss/boss_killed.mp3"] = bossKilled;
    b[fx + "bridge_gate_teleport/bridge_and_gate_01_02.mp3"] = gateOpens;
    b[fx + "bridge_gate_teleport/bridge_and_gate_05_06.mp3"] = teleport;
    b[fx + "trap/trap_01_02.mp3"] = trapEnemy;
    b[fx + "trap/trap_01_02_completed.mp3"] = trapHero;
    b[fx + "star/stars_01.mp3"] = starCollected;
    b[fx + "star/stars_02.mp3"] = starBroken;
    b[fx + "bullet/bullet_01.mp3"] = ballAtRest;
    b[fx + "bullet/bullet_04.mp3"] = ballBounce;
    b[fx + "index/index_01.mp3"] = mapSwish;
    b[fx + "index/index_02.mp3"] = menuBack;
    b[fx + "index/index_03.mp3"] = menuClick;
    b[fx + "index/index_04.mp3"] = menuStart;
}

}  // namespace synth
